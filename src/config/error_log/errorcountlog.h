// The persistent counts of rejected received data by kind, kept in "/log_files/"
// "Error_count_log", and the code of the latest error.
#pragma once

#include "setuprecord.h"

#include <QObject>

// A value record; used on the thread that owns it (the main thread).
class ErrorCountLog : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(uint udpCrcError READ getUdpCrcError WRITE setUdpCrcError)
    Q_PROPERTY(uint linesWithTagCrcError READ getLinesWithTagCrcError WRITE setLinesWithTagCrcError)
    Q_PROPERTY(uint linesWithTagSyntaxError READ getLinesWithTagSyntaxError WRITE setLinesWithTagSyntaxError)
    Q_PROPERTY(
        uint linesWithTagFramingError READ getLinesWithTagFramingError WRITE setLinesWithTagFramingError)
    Q_PROPERTY(uint incorrectMsgLength READ getIncorrectMsgLength WRITE setIncorrectMsgLength)
    Q_PROPERTY(uint udpOverflowReasem READ getUdpOverflowReasem WRITE setUdpOverflowReasem)
    Q_PROPERTY(uint msgFormatError READ getMsgFormatError WRITE setMsgFormatError)
    Q_PROPERTY(uint badSigQuality READ getBadSigQuality WRITE setBadSigQuality)
    Q_PROPERTY(uint rejectedMsgs READ getRejectedMsgs WRITE setRejectedMsgs)
    Q_PROPERTY(uint latestErrorCode READ getLatestErrorCode WRITE setLatestErrorCode)

public:
    // Every count and the latest code start at zero; ErrorCounter::countLogReset restores exactly
    // this state.
    ErrorCountLog() = default;

    // No limit is applied here: ErrorCounter applies saturation at 99 or 792 and reaches these
    // accessors through member pointers. Each getter must therefore stay uint() const and each
    // setter void(uint).
    uint getUdpCrcError() const { return udpCrcError; }
    void setUdpCrcError(uint v) { udpCrcError = v; }
    uint getLinesWithTagCrcError() const { return linesWithTagCrcError; }
    void setLinesWithTagCrcError(uint v) { linesWithTagCrcError = v; }
    uint getLinesWithTagSyntaxError() const { return linesWithTagSyntaxError; }
    void setLinesWithTagSyntaxError(uint v) { linesWithTagSyntaxError = v; }
    uint getLinesWithTagFramingError() const { return linesWithTagFramingError; }
    void setLinesWithTagFramingError(uint v) { linesWithTagFramingError = v; }
    uint getIncorrectMsgLength() const { return incorrectMsgLength; }
    void setIncorrectMsgLength(uint v) { incorrectMsgLength = v; }
    uint getUdpOverflowReasem() const { return udpOverflowReasem; }
    void setUdpOverflowReasem(uint v) { udpOverflowReasem = v; }
    uint getMsgFormatError() const { return msgFormatError; }
    void setMsgFormatError(uint v) { msgFormatError = v; }
    uint getBadSigQuality() const { return badSigQuality; }
    void setBadSigQuality(uint v) { badSigQuality = v; }
    // The total of rejected data: ErrorCounter adds one to it for every kind of error, as well as
    // through rejectedMsgsIncrease.
    uint getRejectedMsgs() const { return rejectedMsgs; }
    void setRejectedMsgs(uint v) { rejectedMsgs = v; }
    // After an increment this holds an identifier from ErrorCounter's table, or any value given to
    // ErrorCounter::setLatestErrorCode; it is zero after a reset.
    uint getLatestErrorCode() const { return latestErrorCode; }
    void setLatestErrorCode(uint v) { latestErrorCode = v; }

    // Every field in one go, for comparing and copying.
    bool operator==(const ErrorCountLog& other) const;

private:
    // ErrorCounter also looks these counters up by name, using strings in its table that match the
    // property names above, so renaming one means changing both.
    uint udpCrcError = 0;
    uint linesWithTagCrcError = 0;
    uint linesWithTagSyntaxError = 0;
    uint linesWithTagFramingError = 0;
    uint incorrectMsgLength = 0;
    uint udpOverflowReasem = 0;
    uint msgFormatError = 0;
    uint badSigQuality = 0;
    // Capped at 792, which equals eight counters of 99.
    uint rejectedMsgs = 0;
    uint latestErrorCode = 0;
};
