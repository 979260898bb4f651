// Counts rejected received data by kind across restarts: network datagrams and tagged
// lines, sentences of bad length or format, sensor data of bad signal quality. The counts
// saturate (99, and 792 for the total of rejected data) and are kept in "/log_files/"
// "Error_count_log".
#pragma once

#include "errorcountlog.h"
#include "errorlogtype.h"

#include <QList>
#include <QObject>
#include <QString>

class UnitTimer;

// Lives in the main thread; the parsers' error signals reach slotErrors there.
class ErrorCounter : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* FileName = "Error_count_log";
    static constexpr uint CounterLimit = 99;
    static constexpr uint RejectedLimit = 792;
    static constexpr int CounterCount = 9;
    // A change is written at once, further changes at most this often: a flood of rejected
    // datagrams changes the counts (or the latest code) with nearly every datagram, and a
    // file rewrite each time would leave no time to read the network.
    static constexpr int WriteIntervalMs = 1000;

    // The process-wide counter, created (and its file read) on first use.
    static ErrorCounter* getInstance();
    // The process uses getInstance(); a test builds its own over its own root.
    explicit ErrorCounter(QObject* parent = nullptr);
    // Writes what is still waiting.
    ~ErrorCounter() override;

    // Each adds one unless the counter has reached its limit, records its identifier as the
    // latest error and adds one to the rejected total; the file is then written (at once, or
    // within WriteIntervalMs of the last write).
    void udpCrcErrorIncrease();
    void linesWithTagCrcErrorIncrease();
    void linesWithTagSyntaxErrorIncrease();
    void linesWithTagFramingErrorIncrease();
    void incorrectMsgLengthIncrease();
    void udpOverflowReasemIncrease();
    void msgFormatErrorIncrease();
    void badSigQualityIncrease();
    // The total alone (the latest error code is left as it is).
    void rejectedMsgsIncrease();

    // The increment of an identifier 70 to 78; false (nothing counted) for any other.
    bool increaseById(int id);

    void setLatestErrorCode(uint code);
    uint getLatestErrorCode() const;

    // 0 for an identifier, index or name that is not in the table.
    uint getErrorCountByID(int id) const;
    uint getErrorCountByIndex(int index) const;
    uint getErrorCountByName(const QString& name) const;
    // -1 for a name or index that is not in the table.
    int getErrorIdByName(const QString& name) const;
    int getErrorIdByIndex(int index) const;

    // Identifiers and counts in table order (70 to 78), for the error report sentences.
    QList<uint> getListOfErrorCodes() const;
    QList<uint> getListOfErrorCounts() const;

    // Every counter and the latest error code to 0, logged and written.
    void countLogReset();
    // False (counts untouched) when the file cannot be read. Counts above their limit are
    // brought down to it.
    bool readFromLogFile();
    bool writeToLogFile();

    ErrorCountLog getCountLog() const { return countLog; }

public slots:
    // The error identifiers reported by the parsers' error signals; unknown ones are ignored.
    void slotErrors(int errorType);

private:
    void increaseByIndex(int index);
    // Writes only when something changed: a burst of rejected data would otherwise
    // rewrite an identical file for every datagram once the counters are saturated.
    void commit(const ErrorCountLog& before);
    void writePending();

    ErrorCountLog countLog;
    UnitTimer* m_writeTimer = nullptr;
    bool m_writePending = false;
};
