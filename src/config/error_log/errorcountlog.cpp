#include "errorcountlog.h"

ErrorCountLog::ErrorCountLog(const ErrorCountLog& other) : QObject(nullptr)
{
    *this = other;
}

ErrorCountLog& ErrorCountLog::operator=(const ErrorCountLog& other)
{
    udpCrcError = other.udpCrcError;
    linesWithTagCrcError = other.linesWithTagCrcError;
    linesWithTagSyntaxError = other.linesWithTagSyntaxError;
    linesWithTagFramingError = other.linesWithTagFramingError;
    incorrectMsgLength = other.incorrectMsgLength;
    udpOverflowReasem = other.udpOverflowReasem;
    msgFormatError = other.msgFormatError;
    badSigQuality = other.badSigQuality;
    rejectedMsgs = other.rejectedMsgs;
    latestErrorCode = other.latestErrorCode;
    return *this;
}

bool ErrorCountLog::operator==(const ErrorCountLog& other) const
{
    return udpCrcError == other.udpCrcError && linesWithTagCrcError == other.linesWithTagCrcError &&
           linesWithTagSyntaxError == other.linesWithTagSyntaxError &&
           linesWithTagFramingError == other.linesWithTagFramingError &&
           incorrectMsgLength == other.incorrectMsgLength && udpOverflowReasem == other.udpOverflowReasem &&
           msgFormatError == other.msgFormatError && badSigQuality == other.badSigQuality &&
           rejectedMsgs == other.rejectedMsgs && latestErrorCode == other.latestErrorCode;
}
