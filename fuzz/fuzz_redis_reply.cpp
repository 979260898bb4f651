// libFuzzer target for the Redis reply decoder (RespCodec::decode), fed as the connection
// feeds it: replies are taken off the front of the buffer until one is incomplete or
// refused. Beyond not crashing or hanging:
// - a complete reply takes at least one byte and no more than the buffer holds, and starts
//   with its kind word;
// - every shorter piece of a complete reply is incomplete (a reply split over reads is
//   never taken for another one), and the piece up to its end decodes to the same reply.
#include "respcodec.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qsizetype Limit = 4096;

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

[[noreturn]] void violation(const char* what, const QByteArray& input)
{
    std::fprintf(stderr, "invariant violated: %s\ninput: %s\n", what, input.toPercentEncoding().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(dropMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray buffer = input;
    while (!buffer.isEmpty()) {
        const RespCodec::Result result = RespCodec::decode(buffer, Limit);
        if (result.status != RespCodec::COMPLETE)
            break;
        if (result.consumed <= 0 || result.consumed > buffer.size())
            violation("reply length outside the buffer", input);
        static const QStringList kinds{QStringLiteral("string"), QStringLiteral("error"),
                                       QStringLiteral("integer"), QStringLiteral("bulk"),
                                       QStringLiteral("list")};
        if (result.reply.isEmpty() || !kinds.contains(result.reply.first()))
            violation("reply without its kind", input);
        for (const qsizetype cut : {qsizetype(1), result.consumed / 2, result.consumed - 1}) {
            if (cut <= 0 || cut >= result.consumed)
                continue;
            if (RespCodec::decode(buffer.left(cut), Limit).status != RespCodec::INCOMPLETE)
                violation("a piece of a complete reply was not incomplete", input);
        }
        const RespCodec::Result alone = RespCodec::decode(buffer.left(result.consumed), Limit);
        if (alone.status != RespCodec::COMPLETE || alone.reply != result.reply)
            violation("the reply alone decodes differently", input);
        buffer.remove(0, result.consumed);
    }
    return 0;
}
