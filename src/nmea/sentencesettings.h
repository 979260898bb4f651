// The configured source talker and number of decimals that output sentences read.
// The setup records push their values here; readers on any thread see the latest.
#pragma once

#include <QString>
#include <atomic>

class SentenceSettings
{
public:
    static QString sourceTalker();
    static void setSourceTalker(const QString& talker); // the first two characters count
    static int numberOfDecimals();
    static void setNumberOfDecimals(int decimals);
    static void reset(); // first-start values: talker "VD", two decimals

private:
    static std::atomic<unsigned int> s_talker;
    static std::atomic<int> s_decimals;
};
