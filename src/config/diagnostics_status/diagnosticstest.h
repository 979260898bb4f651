// The result of one self test as displays show it: the test's name and overall status,
// and per result line a partial test, a result value and a comment. Travels to the
// displays as a numbered group of IDM 2 sentences:
//
//   $PTRVIDM,0,2,7,3,1,Voltages test,0*hh                 group 7, 3 sentences, no. 1: name, status
//   $PTRVIDM,0,2,7,3,2,a,1,a,1,ADC I2C,OK: COMM*hh        no. 2..: one result line each
//            | | | | |  partial name, status, result name, value, comment name, value
//            | | | | sentence number, from 1
//            | | | sentences in the group
//            | | message group identifier
//            | SelfTestData
//            message version
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class MsgIDM;
class NmeaMessage;

// A value; used on the thread that holds it.
class DiagnosticsTest
{
public:
    // Sentences longer than this (from "$" to the checksum) are refused by receivers.
    static constexpr qsizetype MaxSentenceLength = 82;
    // A group never holds more sentences than this: a header and 31 result lines.
    static constexpr int MaxSentencesPerGroup = 32;
    static constexpr int NoGroup = -1;

    QString testName;
    int testStatus = -1;
    QStringList partialTestName;
    QList<int> partialTestStatus;
    QStringList testResultName;
    QList<float> testResultValue;
    QStringList testCommentName;
    QStringList testCommentValue;
    int messageGroupIdentifier = NoGroup;

    // Appends one result line to the six lists.
    void addLine(const QString& partialName, int partialStatus, const QString& resultName, float resultValue,
                 const QString& commentName, const QString& commentValue);
    // Complete lines (the shortest of the six lists).
    int lineCount() const;

    // From a definition "name,status/partial name,status/result name,value/comment name,value";
    // a missing group gives "NA" names, status -1 and value 0, a number that does not read
    // gives the same fallbacks.
    static DiagnosticsTest fromDefinition(const QString& definition);

    // The IDM 2 group of this result, the caller's to delete. Texts lose the characters that
    // would break a sentence (delimiters, control characters) and are shortened until each
    // sentence fits; lines beyond the group's capacity are left out.
    QList<NmeaMessage*> toMessageList() const;
    // The result from a complete group in sentence-number order; empty when a sentence
    // does not have the layout above.
    static std::optional<DiagnosticsTest> fromMessages(const QList<MsgIDM>& ordered);
};
