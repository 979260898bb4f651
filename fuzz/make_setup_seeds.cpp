// Writes seeds for the setup-merge fuzzer into a directory: each of the unit's first-start
// setup files merged with itself and with an edited copy, in the fuzzer's input layout
// (file selector, permission byte, unit's text, zero byte, imported text).
// Usage: make_setup_seeds DIR
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

namespace {

bool writeSeed(const QDir& dir, const QString& name, char selector, char flag, const QByteArray& current,
               const QByteArray& incoming, int* written)
{
    QFile file(dir.filePath(name));
    const QByteArray bytes = QByteArray(1, selector) + QByteArray(1, flag) + current + '\0' + incoming;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    ++*written;
    return true;
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QDir golden(QStringLiteral(GOLDEN_SETUP));
    int written = 0;
    // The fuzzer's selector: 0 flat record, 1 channel list, 2 aux table, 3 channel-name list.
    const struct
    {
        const char* file;
        char selector;
    } files[] = {{"rv2_setup", 0},         {"mx44_setup", 0},     {"vp_k_200_setup", 0},
                 {"LAN_channel_setup", 1}, {"mx44_aux_setup", 2}, {"channels_bauds_setup", 3}};
    for (const auto& f : files) {
        const QByteArray text = read(golden.filePath(QLatin1String(f.file)));
        if (text.isEmpty()) {
            std::fprintf(stderr, "missing %s\n", f.file);
            return 1;
        }
        QByteArray edited = text;
        edited.replace("true", "false");
        edited.replace(" : 2", " : 30");
        const QString name = QLatin1String(f.file);
        if (!writeSeed(dir, name + QStringLiteral("_same"), f.selector, 1, text, text, &written) ||
            !writeSeed(dir, name + QStringLiteral("_edited"), f.selector, 0, text, edited, &written))
            return 1;
    }
    if (!writeSeed(dir, QStringLiteral("text_with_separators"), 0, 0,
                   R"({ "unitName" : "Main Unit", "serialNumber" : 12345 })",
                   "{\n  \"unitName\": \"Deck 2, aft: {A}\",\n  \"serialNumber\": 1\n}\n", &written))
        return 1;
    std::printf("%d seeds\n", written);
    return 0;
}
