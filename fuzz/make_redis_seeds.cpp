// Writes seeds for the Redis reply fuzzer into a directory: every kind of reply the server
// sends (status, error, number, bulk, null, lists, subscription messages), some of them
// back to back as one read delivers them, and encoded commands. Usage: make_redis_seeds DIR
#include "respcodec.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const struct
    {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"status", "+OK\r\n"},
        {"error", "-ERR unknown command 'FOO'\r\n"},
        {"integer", ":9999\r\n"},
        {"bulk", "$2\r\nSA\r\n"},
        {"null_bulk", "$-1\r\n"},
        {"null_list", "*-1\r\n"},
        {"list", "*3\r\n$1\r\na\r\n$-1\r\n:7\r\n"},
        {"nested", "*2\r\n*2\r\n$1\r\nx\r\n:1\r\n$1\r\ny\r\n"},
        {"subscribe", "*3\r\n$9\r\nsubscribe\r\n$10\r\nudp.events\r\n:1\r\n"},
        {"pmessage", "*4\r\n$8\r\npmessage\r\n$8\r\nsensor.*\r\n$10\r\nsensor.rv2\r\n$2\r\nup\r\n"},
        {"back_to_back", "+OK\r\n:1\r\n$3\r\nabc\r\n*1\r\n$1\r\nz\r\n"},
        {"command",
         RespCodec::encode({QStringLiteral("SET"), QStringLiteral("ThisSystemId"), QStringLiteral("9999")})},
    };
    int written = 0;
    for (const auto& seed : seeds) {
        QFile file(dir.filePath(QLatin1String(seed.name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        ++written;
    }
    std::printf("%d seeds\n", written);
    return 0;
}
