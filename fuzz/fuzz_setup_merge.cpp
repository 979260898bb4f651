// libFuzzer target for the text merge of imported setup files
// (SetupFilesParser::mergeSetupTexts). Input layout: byte 0 picks the file (a flat record,
// a channel list or the aux table), bit 0 of byte 1 is the serial-number permission, and the
// rest is the unit's text and the imported text separated by the first zero byte. Beyond not
// crashing:
// - a merge that is given is valid JSON of the file's kind;
// - merging the result with the same import again changes nothing;
// - a record merged with itself stays as it is when its names are unique.
#include "plainsetupfile.h"
#include "setupfilesparser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

[[noreturn]] void violation(const char* what, const QString& current, const QString& incoming)
{
    std::fprintf(stderr, "invariant violated: %s\ncurrent: %s\nimported: %s\n", what, qPrintable(current),
                 qPrintable(incoming));
    std::abort();
}

const char* const FileNames[] = {"rv2_setup", "Nmea_1_channel_setup", "mx44_aux_setup",
                                 "channels_bauds_setup"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(dropMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const QString file = QString::fromLatin1(FileNames[data[0] % 4]);
    const bool flag = (data[1] & 1) != 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    const qsizetype split = rest.indexOf('\0');
    const QString current = QString::fromUtf8(split < 0 ? rest : rest.left(split));
    const QString incoming = QString::fromUtf8(split < 0 ? QByteArray() : rest.mid(split + 1));

    const std::optional<QString> merged = SetupFilesParser::mergeSetupTexts(file, current, incoming, flag);
    if (merged) {
        const QJsonDocument doc = QJsonDocument::fromJson(merged->toUtf8());
        const bool list = !SetupFilesParser::mergeKeyFor(file).isEmpty();
        if (doc.isNull() || (list ? !doc.isArray() : !doc.isObject()))
            violation("merge result is not a record of the file's kind", current, incoming);
        const std::optional<QString> again = SetupFilesParser::mergeSetupTexts(file, *merged, incoming, flag);
        if (!again || *again != *merged)
            violation("merging the same import twice changed the result", current, incoming);
    }

    // A flat record with unique names merged with itself (permission given, so no field is
    // held back) is the record itself, whatever its layout.
    const QJsonDocument own = QJsonDocument::fromJson(current.toUtf8());
    const QJsonObject record = own.object();
    if (own.isObject() && PlainSetupFile(current.trimmed()).getSetupLength() == record.size()) {
        const std::optional<QString> same =
            SetupFilesParser::mergeSetupTexts(QStringLiteral("rv2_setup"), current, current, true);
        bool standby = false;
        for (auto it = record.begin(); it != record.end(); ++it)
            standby = standby || it.key().contains(QStringLiteral("systemInStandby"));
        if (same && *same != current && !standby)
            violation("a record merged with itself changed", current, current);
    }
    return 0;
}
