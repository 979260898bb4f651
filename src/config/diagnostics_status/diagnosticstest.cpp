/*
 * Converts a DiagnosticsTest to and from IDM SelfTestData sentences. Sentence 1 carries the group,
 * the total, the number 1, the name and the status; each later sentence carries one line of six
 * values. toMessageList caps the number of lines, turns delimiters and unprintable characters into
 * spaces, and trims text fields until each sentence fits MaxSentenceLength. fromMessages reads an
 * ordered list back and rejects the whole group if any sentence is short or has an unparsable
 * number. fromDefinition builds a one-line test from a
 * "name,status/partial,status/result,value/comment,value" string, filling gaps with NA.
 */
#include "diagnosticstest.h"

#include "msgcommands.h"
#include "msgidm.h"

#include <algorithm>

namespace {
constexpr int HeaderValues = 5; // group, count, number, name, status
constexpr int LineValues = 9;   // group, count, number and the six values of a line
// "$" + "PTRVIDM,0,2" + fields + "*hh": what a sentence is long before its fields.
constexpr qsizetype FrameLength = 1 + 11 + 3;

// Uses the same character set that DeviceInfo::isValidText refuses, but replaces each such
// character with a space and keeps the length: "A,B" becomes "A B".
QString sentenceSafe(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u > 0x7e || u == u'$' || u == u'!' || u == u'*' || u == u',' || u == u'\\' ||
            u == u'^' || u == u'~')
            c = QLatin1Char(' ');
    }
    return out;
}

// Shortens the longest of the text positions until the sentence fits.
void fit(QStringList& fields, std::initializer_list<int> textPositions)
{
    // One comma is counted before each field. Header fields "12","3","1","Voltages test","0" give
    // 15 + 23 = 38.
    auto length = [&] {
        qsizetype n = FrameLength;
        for (const QString& f : fields)
            n += 1 + f.size();
        return n;
    };
    // Each pass removes one character from whichever text field is currently longest, so long
    // texts shrink toward each other.
    while (length() > DiagnosticsTest::MaxSentenceLength) {
        int longest = -1;
        for (int p : textPositions) {
            if (longest < 0 || fields[p].size() > fields[longest].size())
                longest = p;
        }
        // Number fields are never shortened, so the loop stops once the longest text field is
        // empty.
        if (longest < 0 || fields[longest].isEmpty())
            return;
        fields[longest].chop(1);
    }
}

std::optional<int> toInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<float> toFloat(const QString& text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? std::optional<float>(value) : std::nullopt;
}
} // namespace

void DiagnosticsTest::addLine(const QString& partialName, int partialStatus, const QString& resultName,
                              float resultValue, const QString& commentName, const QString& commentValue)
{
    partialTestName.append(partialName);
    partialTestStatus.append(partialStatus);
    testResultName.append(resultName);
    testResultValue.append(resultValue);
    testCommentName.append(commentName);
    testCommentValue.append(commentValue);
}

int DiagnosticsTest::lineCount() const
{
    // The smallest of the six lists is used, so lines built unevenly never index past the end.
    return static_cast<int>(
        std::min({partialTestName.size(), partialTestStatus.size(), testResultName.size(),
                  testResultValue.size(), testCommentName.size(), testCommentValue.size()}));
}

DiagnosticsTest DiagnosticsTest::fromDefinition(const QString& definition)
{
    const QStringList groups = definition.split(QLatin1Char('/'));
    // A missing "/" group or comma item yields the fallback. "Lan traffic test" alone gets status
    // -1 from the empty text and a line of NA, -1, NA, 0, NA, NA.
    auto part = [&](int group, int index, const QString& fallback) {
        if (group >= groups.size())
            return fallback;
        const QStringList pair = groups[group].split(QLatin1Char(','));
        return index < pair.size() ? pair[index] : fallback;
    };
    const QString na = QStringLiteral("NA");

    DiagnosticsTest test;
    test.testName = part(0, 0, na);
    test.testStatus = toInt(part(0, 1, QString())).value_or(-1);
    test.addLine(part(1, 0, na), toInt(part(1, 1, QString())).value_or(-1), part(2, 0, na),
                 toFloat(part(2, 1, QString())).value_or(0.0f), part(3, 0, na), part(3, 1, na));
    return test;
}

QList<NmeaMessage*> DiagnosticsTest::toMessageList() const
{
    // One sentence is the header, so at most MaxSentencesPerGroup - 1 lines are sent, and further
    // lines are left out. The total counts the header too.
    const int lines = std::min(lineCount(), MaxSentencesPerGroup - 1);
    const QString group = QString::number(messageGroupIdentifier);
    const QString total = QString::number(lines + 1);

    QList<NmeaMessage*> out;
    QStringList header = {group, total, QStringLiteral("1"), sentenceSafe(testName),
                          QString::number(testStatus)};
    // Only the name at position 3 may be shortened, so the group, total, number and status stay
    // intact.
    fit(header, {3});
    // The sentences are created with new and returned as raw pointers, so ownership passes to the
    // caller.
    out.append(new MsgIDM(SelfTestData, header));
    for (int i = 0; i < lines; ++i) {
        QStringList fields = {group,
                              total,
                              QString::number(i + 2),
                              sentenceSafe(partialTestName[i]),
                              QString::number(partialTestStatus[i]),
                              sentenceSafe(testResultName[i]),
                              QString::number(testResultValue[i]),
                              sentenceSafe(testCommentName[i]),
                              sentenceSafe(testCommentValue[i])};
        fit(fields, {3, 5, 7, 8});
        out.append(new MsgIDM(SelfTestData, fields));
    }
    return out;
}

std::optional<DiagnosticsTest> DiagnosticsTest::fromMessages(const QList<MsgIDM>& ordered)
{
    // An empty list, or a list longer than a group may be, is refused outright.
    if (ordered.isEmpty() || ordered.size() > MaxSentencesPerGroup)
        return std::nullopt;
    // The first element is taken as the header, so the caller must pass the sentences sorted by
    // number.
    const QStringList& header = ordered[0].msgParameters;
    if (header.size() < HeaderValues)
        return std::nullopt;
    const std::optional<int> group = toInt(header[0]);
    const std::optional<int> status = toInt(header[4]);
    if (!group || !status)
        return std::nullopt;

    DiagnosticsTest test;
    test.messageGroupIdentifier = *group;
    test.testName = header[3];
    test.testStatus = *status;
    // Totals and numbers are not checked here; the line order comes only from the list.
    for (qsizetype i = 1; i < ordered.size(); ++i) {
        const QStringList& p = ordered[i].msgParameters;
        if (p.size() < LineValues)
            return std::nullopt;
        const std::optional<int> partialStatus = toInt(p[4]);
        const std::optional<float> value = toFloat(p[6]);
        if (!partialStatus || !value)
            return std::nullopt;
        test.addLine(p[3], *partialStatus, p[5], *value, p[7], p[8]);
    }
    return test;
}
