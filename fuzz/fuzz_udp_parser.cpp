// libFuzzer target for UdpMulticastParser::parseUdpAsciMsg. Any byte string is a possible
// datagram text after the "UdPbC" header (Latin-1, as the socket reader sees it). Beyond not
// crashing or leaking (the group and every sentence in it are deleted):
// - every line found is a line object, and a line has a sentence exactly when its tags passed;
// - one error is reported per failed line, plus one for an overlong text;
// - a valid datagram written out again from its lines reads back to the same lines.
#include "crc8.h"
#include "nmeamessage.h"
#include "udpmulticastparser.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

qsizetype reportedErrors = 0;

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Control and non-ASCII characters as \xNN, so that the report shows the text exactly.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '\\')
            out.append(static_cast<char>(u));
        else
            out.append(QByteArray("\\x") + QByteArray::number(u, 16).rightJustified(2, '0'));
    }
    return out;
}

[[noreturn]] void violation(const char* what, const QString& input)
{
    std::fprintf(stderr, "invariant violated: %s\ninput: %s\n", what, escaped(input).constData());
    std::abort();
}

struct GroupDeleter
{
    void operator()(UdpMulticastGroupMsg* group) const
    {
        group->deleteNmeaMessages();
        delete group;
    }
};
using Group = std::unique_ptr<UdpMulticastGroupMsg, GroupDeleter>;

// The line as a sender would write it from the parsed values: tags in the unit's order, the
// sentence text as received.
QString rewritten(const UdpMulticastSingleMsg& line)
{
    const QString tags = line.getTagBuffer();
    return QLatin1Char('\\') + tags + QLatin1Char('*') + CRC8::calculateChecksum(tags) + QLatin1Char('\\') +
           line.getNmeaMessage()->m_message;
}

QString groupText(const UdpMulticastSingleMsg& line)
{
    return line.getUdpGroupTag() ? line.getUdpGroupTag()->getBuffer() : QString();
}

bool sameLine(const UdpMulticastSingleMsg& a, const UdpMulticastSingleMsg& b)
{
    return a.getSourceSfi() == b.getSourceSfi() && a.getDestinationSfi() == b.getDestinationSfi() &&
           a.getUdpCounterTag().getCounter() == b.getUdpCounterTag().getCounter() &&
           groupText(a) == groupText(b) && b.getNmeaMessage() &&
           a.getNmeaMessage()->messageType() == b.getNmeaMessage()->messageType() &&
           b.getNmeaMessage()->errorType() == NO_ERROR;
}

void checkLines(const QString& input, const UdpMulticastGroupMsg& group, qsizetype errors)
{
    if (group.size() > input.count(QLatin1String("\r\n")))
        violation("more lines than line ends", input);
    qsizetype failedTags = 0;
    for (const UdpMulticastSingleMsg* line : group.getMsgsList()) {
        if (!line)
            violation("null line", input);
        const bool tagsPassed = line->getMsgStatus() == UDP_MSG_OK;
        if (tagsPassed != (line->getNmeaMessage() != nullptr))
            violation("sentence present does not match the tag status", input);
        if (tagsPassed && !line->getUdpSourceTag())
            violation("passed line without source", input);
        if (!tagsPassed)
            ++failedTags;
        else if (group.isValid() && line->getNmeaMessage()->errorType() != NO_ERROR)
            violation("valid datagram with a failed sentence", input);
    }
    const qsizetype overflow = input.size() >= UdpMulticastParser::MaxDatagramText ? 1 : 0;
    if (errors != failedTags + overflow)
        violation("reported errors do not match the failed lines", input);
    if (group.isValid() && (overflow != 0 || (!input.isEmpty() && !input.endsWith(QLatin1String("\r\n")))))
        violation("valid datagram that is too long or has text left over", input);
}

void checkRewrite(const QString& input, const UdpMulticastGroupMsg& group)
{
    QString again;
    for (const UdpMulticastSingleMsg* line : group.getMsgsList())
        again += rewritten(*line);
    const Group back(UdpMulticastParser::parseUdpAsciMsg(again));
    if (!back->isValid() || back->size() != group.size())
        violation("valid datagram did not read back valid", input);
    for (qsizetype i = 0; i < group.size(); ++i) {
        if (!sameLine(*group.getMsgsList().at(i), *back->getMsgsList().at(i)))
            violation("line changed when written out again", input);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Malformed lines are traced; at this rate the trace would be all the fuzzer does.
    qInstallMessageHandler(dropMessages);
    QObject::connect(UdpMulticastParser::getErrorCounter(), &UdpErrorCounter::sigError,
                     [](int) { ++reportedErrors; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    reportedErrors = 0;
    const Group group(UdpMulticastParser::parseUdpAsciMsg(input));
    if (!group)
        std::abort();
    checkLines(input, *group, reportedErrors);
    if (group->isValid())
        checkRewrite(input, *group);
    return 0;
}
