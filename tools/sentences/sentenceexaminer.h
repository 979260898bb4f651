// The sentence inspector: runs captured lines through the parser and shows what the unit
// makes of each, or builds sentences from JSON to show how the unit writes them.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <array>
#include <map>
#include <unordered_map>

class NmeaMessage;

class SentenceExaminer
{
public:
    struct Totals
    {
        long long lines = 0;
        long long ok = 0;
        long long unsupported = 0;
        long long errors = 0;
    };

    // Decimals to format with before "encoded" is taken; -1 keeps the received text.
    void setReencodeDecimals(int decimals) { m_reencodeDecimals = decimals; }

    // One JSON object per line on `out`.
    void inspect(QIODevice& in, QIODevice& out);
    // Counts only; returns the totals.
    Totals summarize(QIODevice& in);
    QByteArray summaryJson() const;
    static QByteArray totalsJson(const Totals& totals);
    // One sentence text per JSON request line; false if any request failed.
    bool encode(QIODevice& in, QIODevice& out, QIODevice& errors);

    QByteArray describe(const QString& line);
    // Builds the sentence a request describes, or returns an empty text and the reason.
    static QString encodeRequest(const QByteArray& json, QString* reason);

private:
    template <typename Handler>
    void forEachLine(QIODevice& in, Handler handler);
    void count(const NmeaMessage& message);

    int m_reencodeDecimals = -1;
    Totals m_totals;
    std::unordered_map<unsigned long, std::pair<QString, long long>> m_typeCounts;
    std::map<QString, long long> m_unknownTypeCounts;
    std::array<long long, 16> m_errorCounts{};
};
