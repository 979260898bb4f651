// libFuzzer target for NmeaParser::parse. Any byte string is a possible line (Latin-1, as
// the serial readers see it). Beyond not crashing: every decoded sentence that re-encodes
// to a legal line must parse back to the same class.
#include "msgerr.h"
#include "msgunknown.h"
#include "nmeajson.h"
#include "nmeaparser.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A line may hold 82 characters from "$" to the checksum, then CR LF.
constexpr qsizetype MAX_LINE = 82 + 2;

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Control and non-ASCII characters as \xNN, so that the report shows the line exactly.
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

[[noreturn]] void violation(const QString& input, const QString& encoded, const char* was,
                            const NmeaMessage& again)
{
    std::fprintf(stderr, "round trip changed the class: %s became %s (error %d)\ninput:   %s\nencoded: %s\n",
                 was, again.layout().className, again.errorType(), escaped(input).constData(),
                 escaped(encoded).constData());
    std::abort();
}

bool decoded(const NmeaMessage& message)
{
    return message.errorType() == NO_ERROR && &message.layout() != &MsgErr::Layout &&
           &message.layout() != &MsgUnknown::Layout;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Decoding failures are logged; at this rate the log would be all the fuzzer does.
    qInstallMessageHandler(dropMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::unique_ptr<NmeaMessage> message(NmeaParser::parse(input));
    if (!message)
        std::abort();
    NmeaJson::fields(*message);
    if (!decoded(*message))
        return 0;

    const std::unique_ptr<NmeaMessage> copy(message->clone());
    copy->setNumber_of_decimals(2);
    const QString encoded = copy->getMsgBuffer();
    NmeaJson::fields(*copy);
    if (encoded.isEmpty() || encoded.size() > MAX_LINE)
        return 0;

    const std::unique_ptr<NmeaMessage> again(NmeaParser::parse(encoded));
    NmeaJson::fields(*again);
    const char* was = message->layout().className;
    if (std::strcmp(was, again->layout().className) != 0)
        violation(input, encoded, was, *again);
    return 0;
}
