/*
 * Merges a setup folder brought in on a stick into the unit's own setup files, and swaps in a
 * whole new configuration folder. plan walks the unit's files; for each one with a same-named
 * regular file in the incoming folder, mergeSetupTexts lays the incoming values over the unit's
 * text through PlainSetupFile or LevelOneSetupFile. QJsonDocument is used before and after the
 * merge to check that the result still parses with the same fields and value kinds. checkSetups
 * only counts the changes, while tryParseSetups writes them once every file has passed.
 * applyNewConfigs replaces the configs folder through a staging copy and a set-aside copy of the
 * old one, and first recovers from a swap that was cut short.
 */
#include "setupfilesparser.h"

#include "atomicfile.h"
#include "folderfilemanipulationhelper.h"
#include "logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSetupParser, "config.usb.setupfilesparser")

namespace {
// Name of the file whose presence in the incoming folder asks applyNewConfigs for an import.
const QString Marker = QStringLiteral("exist");

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

// Blanks around the value are the file's layout; only what lies between them is the value.
QString withLayoutOf(const QString& layout, const QString& value)
{
    const QString core = value.trimmed();
    const QString old = layout.trimmed();
    // With nothing but blanks there is no value text to keep, so one blank is put before the new
    // value.
    if (old.isEmpty())
        return QLatin1Char(' ') + core;
    // indexOf finds the trimmed text right after the leading blanks: layout `  12 ` with value `
    // 7` gives `  7 `.
    const qsizetype start = layout.indexOf(old);
    return layout.left(start) + core + layout.mid(start + old.size());
}

bool isScalar(const QJsonValue& v)
{
    // Null counts as a plain value, so a field may be null. Only objects and arrays make a record
    // non-flat.
    return !v.isObject() && !v.isArray() && !v.isUndefined();
}

// Parses the text as the file's kind; on failure says why.
std::optional<QJsonDocument> parseRecord(const QString& text, bool list, QString* reason)
{
    QJsonParseError error;
    // fromJson takes bytes, so the text goes through UTF-8, and the offset in the message is a
    // byte offset into that.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        setReason(reason,
                  QStringLiteral("not valid JSON (%1 at %2)").arg(error.errorString()).arg(error.offset));
        return std::nullopt;
    }
    // flat writes the offending key into reason and the callers return at once, so only the first
    // nested field is named.
    auto flat = [reason](const QJsonObject& object) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!isScalar(it.value())) {
                setReason(reason, QStringLiteral("field %1 is not a plain value").arg(it.key()));
                return false;
            }
        }
        return true;
    };
    // A list must be an array whose elements are all objects of plain values. An empty array
    // passes.
    if (list) {
        if (!doc.isArray()) {
            setReason(reason, QStringLiteral("a list of records expected"));
            return std::nullopt;
        }
        for (const QJsonValue& element : doc.array()) {
            if (!element.isObject()) {
                setReason(reason, QStringLiteral("a list of records expected"));
                return std::nullopt;
            }
            if (!flat(element.toObject()))
                return std::nullopt;
        }
        return doc;
    }
    if (!doc.isObject()) {
        setReason(reason, QStringLiteral("a record expected"));
        return std::nullopt;
    }
    if (!flat(doc.object()))
        return std::nullopt;
    return doc;
}

QString typeName(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    // Null and every other kind fall here. sameShape never asks for the name of a null field,
    // because it skips those.
    default:
        return QStringLiteral("empty");
    }
}

// The merge keeps every field of the unit; an imported value of another kind (a text where
// the unit stores a number) would make the record unreadable, so it refuses the import.
bool sameShape(const QJsonObject& before, const QJsonObject& after, QString* reason)
{
    // Walks only the unit's fields. A field that is null in the unit may take any kind. A field
    // missing from the result has undefined type, so it is reported as a kind mismatch.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QJsonValue now = after.value(it.key());
        if (it.value().isNull() || it.value().type() == now.type())
            continue;
        setReason(reason, QStringLiteral("field %1 must be %2").arg(it.key(), typeName(it.value())));
        return false;
    }
    return true;
}

struct Layout
{
    QString before;
    QString body;
    QString after;
};

// Splits the text into leading blanks, trimmed body and trailing blanks, so the merge works on the
// body and the file's outer blanks are put back: `\n{...}\n` keeps both line breaks. An all-blank
// text ends up entirely in before.
Layout splitLayout(const QString& text)
{
    const QString body = text.trimmed();
    if (body.isEmpty())
        return {text, QString(), QString()};
    const qsizetype start = text.indexOf(body);
    return {text.left(start), body, text.mid(start + body.size())};
}
} // namespace

// Chooses the field that pairs records in a list file; an empty key marks a single-record file.
// The checks run in order, so a name containing both channel_setup and channels_ gets msgType.
// Keys carry quotes and blanks, but getIndex compares them trimmed.
QString SetupFilesParser::mergeKeyFor(const QString& fileName)
{
    if (fileName.contains(QStringLiteral("channel_setup")))
        return QStringLiteral(" \"msgType\" ");
    if (fileName == QStringLiteral("alarm_msg_types_setup") || fileName.contains(QStringLiteral("channels_")))
        return QStringLiteral(" \"channelName\" ");
    if (fileName == QStringLiteral("mx44_aux_setup"))
        return QStringLiteral(" \"auxName\" ");
    if (fileName.contains(QStringLiteral("InformationWidgetConfiguration")))
        return QStringLiteral(" \"m_source\" ");
    return QString();
}

PlainSetupFile SetupFilesParser::overlayPlainSetups(const PlainSetupFile& current,
                                                    const PlainSetupFile& incoming, bool flag)
{
    // Starts from the unit's record, so its field order and names stay. Imported fields the unit
    // lacks are dropped.
    PlainSetupFile result = current;
    for (int i = 0; i < result.getSetupLength(); ++i) {
        const QString name = result.getName(i);
        // With flag set, systemInStandby is first forced to false, then still replaced if the
        // import carries that field.
        if (flag && name.contains(QStringLiteral("systemInStandby")))
            result.setValue(i, withLayoutOf(result.getValue(i), QStringLiteral(" false")));
        const int from = incoming.getIndex(name);
        if (from < 0)
            continue;
        // Without flag, serialNumber keeps the unit's value.
        if (name.contains(QStringLiteral("serialNumber")) && !flag)
            continue;
        // Fields are matched by name, not by position, so an import with another field order still
        // lands.
        result.setValue(i, withLayoutOf(result.getValue(i), incoming.getValue(from)));
    }
    return result;
}

LevelOneSetupFile SetupFilesParser::overlayLevelOneSetups(const LevelOneSetupFile& current,
                                                          const LevelOneSetupFile& incoming,
                                                          const QString& key, bool flag)
{
    // Each unit record is paired with the first imported record whose trimmed key value is equal.
    // Unit records with no key or no match stay as they were, and imported records that match
    // nothing are not added, so the list keeps its length.
    LevelOneSetupFile result = current;
    for (PlainSetupFile& record : result.subSetups) {
        const int keyIndex = record.getIndex(key);
        if (keyIndex < 0)
            continue;
        const QString keyValue = record.getValue(keyIndex).trimmed();
        for (const PlainSetupFile& other : incoming.subSetups) {
            const int otherKey = other.getIndex(key);
            if (otherKey >= 0 && other.getValue(otherKey).trimmed() == keyValue) {
                record = overlayPlainSetups(record, other, flag);
                break;
            }
        }
    }
    return result;
}

std::optional<QString> SetupFilesParser::mergeSetupTexts(const QString& fileName, const QString& current,
                                                         const QString& incoming, bool overwriteSerial,
                                                         QString* reason)
{
    const QString key = mergeKeyFor(fileName);
    // A file with a merge key is a list of records; any other file is a single record.
    const bool list = !key.isEmpty();
    QString why;
    // Both texts are checked as JSON of the expected shape before the text merge, because the text
    // parsers below accept any text and drop pieces they cannot split.
    const std::optional<QJsonDocument> newDoc = parseRecord(incoming, list, &why);
    if (!newDoc) {
        setReason(reason, QStringLiteral("imported file: ") + why);
        return std::nullopt;
    }
    const std::optional<QJsonDocument> oldDoc = parseRecord(current, list, &why);
    if (!oldDoc) {
        setReason(reason, QStringLiteral("unit's file: ") + why);
        return std::nullopt;
    }

    // Only the unit's text is split into layout and body, and its layout frames the result. The
    // incoming text is passed whole, since only its trimmed values reach the result.
    const Layout layout = splitLayout(current);
    QString merged;
    if (list) {
        merged = overlayLevelOneSetups(LevelOneSetupFile(layout.body), LevelOneSetupFile(incoming), key)
                     .getSetupString();
    } else {
        merged = overlayPlainSetups(PlainSetupFile(layout.body), PlainSetupFile(incoming), overwriteSerial)
                     .getSetupString();
    }
    merged = layout.before + merged + layout.after;

    // The text merge must leave a record the unit can read, with every field of the kind it was.
    const std::optional<QJsonDocument> result = parseRecord(merged, list, &why);
    if (!result) {
        setReason(reason, QStringLiteral("merge result: ") + why);
        return std::nullopt;
    }
    if (list) {
        const QJsonArray before = oldDoc->array();
        const QJsonArray after = result->array();
        // Records are compared by position, so a merge that splits or joins records fails here.
        if (before.size() != after.size()) {
            setReason(reason, QStringLiteral("merge result: records lost"));
            return std::nullopt;
        }
        // Only the first mismatching field is reported.
        for (qsizetype i = 0; i < before.size(); ++i)
            if (!sameShape(before.at(i).toObject(), after.at(i).toObject(), reason))
                return std::nullopt;
    } else {
        // keys() is sorted, so the same fields in another order pass, while a field added or
        // dropped by the text merge fails.
        if (oldDoc->object().keys() != result->object().keys()) {
            setReason(reason, QStringLiteral("merge result: fields lost"));
            return std::nullopt;
        }
        if (!sameShape(oldDoc->object(), result->object(), reason))
            return std::nullopt;
    }
    return merged;
}

std::optional<QString> SetupFilesParser::loadFileContents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The reported size is checked first. The read then asks for one byte past the limit, so a
    // file that grows after this check is still refused.
    if (file.size() > MaxSetupFileBytes)
        return std::nullopt;
    const QByteArray bytes = file.read(MaxSetupFileBytes + 1);
    if (bytes.size() > MaxSetupFileBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Bytes are read as UTF-8.
    return QString::fromUtf8(bytes);
}

bool SetupFilesParser::writeFile(const QString& path, const QString& text)
{
    return AtomicFile::replace(path, text.toUtf8()).ok();
}

bool SetupFilesParser::overlayPlainSetupFiles(const QString& currentFile, const QString& newFile, bool flag)
{
    const std::optional<QString> current = loadFileContents(currentFile);
    const std::optional<QString> incoming = loadFileContents(newFile);
    if (!current || !incoming)
        return false;
    const Layout layout = splitLayout(*current);
    const QString merged =
        layout.before +
        overlayPlainSetups(PlainSetupFile(layout.body), PlainSetupFile(*incoming), flag).getSetupString() +
        layout.after;
    // An unchanged merge returns true without writing, so repeating the same import leaves the
    // file untouched. Unlike mergeSetupTexts, this path does no JSON checks.
    return merged == *current || writeFile(currentFile, merged);
}

bool SetupFilesParser::overlayLevelOneSetupFiles(const QString& currentFile, const QString& newFile,
                                                 const QString& key)
{
    const std::optional<QString> current = loadFileContents(currentFile);
    const std::optional<QString> incoming = loadFileContents(newFile);
    if (!current || !incoming)
        return false;
    const Layout layout = splitLayout(*current);
    const QString merged =
        layout.before +
        overlayLevelOneSetups(LevelOneSetupFile(layout.body), LevelOneSetupFile(*incoming), key)
            .getSetupString() +
        layout.after;
    // Same as above for list files, with key pairing the records.
    return merged == *current || writeFile(currentFile, merged);
}

bool SetupFilesParser::plan(const QString& current, const QString& incoming, bool overwriteSerial,
                            QList<PlannedWrite>* writes, QString* reason)
{
    const QDir currentDir(current);
    const QDir newDir(incoming);
    if (!currentDir.exists() || !newDir.exists()) {
        setReason(reason, QStringLiteral("folder missing"));
        return false;
    }
    // Only files in the unit's folder are considered, so imported files the unit lacks are
    // ignored. Every file is merged in memory and the first failure stops the plan, so nothing has
    // been written when it returns false.
    const QStringList names = currentDir.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // AtomicFile temporaries left in the unit's folder are not setup files.
        if (AtomicFile::isTemporaryName(name))
            continue;
        const QFileInfo newInfo(newDir.filePath(name));
        if (!newInfo.exists() || newInfo.isSymLink())
            continue;
        // A missing or linked imported name was skipped above, but a folder or special entry under
        // that name refuses the whole import.
        if (!newInfo.isFile()) {
            setReason(reason, name + QStringLiteral(": imported entry is not a file"));
            return false;
        }
        const std::optional<QString> newText = loadFileContents(newInfo.filePath());
        if (!newText) {
            setReason(reason, name + QStringLiteral(": imported file unreadable or too large"));
            return false;
        }
        const std::optional<QString> oldText = loadFileContents(currentDir.filePath(name));
        if (!oldText) {
            setReason(reason, name + QStringLiteral(": unit's file unreadable"));
            return false;
        }
        QString why;
        const std::optional<QString> merged =
            mergeSetupTexts(name, *oldText, *newText, overwriteSerial, &why);
        if (!merged) {
            setReason(reason, name + QStringLiteral(": ") + why);
            return false;
        }
        // writes gets only the files whose text actually changed.
        if (*merged != *oldText)
            writes->append({currentDir.filePath(name), *merged});
    }
    return true;
}

bool SetupFilesParser::checkSetups(const QString& current, const QString& incoming, bool overwriteSerial,
                                   QString* reason, int* changedFiles)
{
    QList<PlannedWrite> writes;
    const bool ok = plan(current, incoming, overwriteSerial, &writes, reason);
    // The count is set even on failure; it then holds the files planned before the refusal.
    if (changedFiles)
        *changedFiles = static_cast<int>(writes.size());
    return ok;
}

bool SetupFilesParser::tryParseSetups(const QString& current, const QString& incoming, bool overwriteSerial)
{
    QList<PlannedWrite> writes;
    QString reason;
    if (!plan(current, incoming, overwriteSerial, &writes, &reason)) {
        Logger::instance()->append(QStringLiteral("Setup import refused: ") + reason, LOG_ERROR);
        return false;
    }
    bool ok = true;
    // Writes start only after the whole plan has passed. A failed write is logged and the
    // remaining files are still written.
    for (const PlannedWrite& write : writes) {
        if (!writeFile(write.path, write.text)) {
            Logger::instance()->append(
                QStringLiteral("Setup import: cannot write ") + QFileInfo(write.path).fileName(), LOG_ERROR);
            ok = false;
        }
    }
    if (ok)
        Logger::instance()->append(QStringLiteral("Setup imported, files changed: %1").arg(writes.size()),
                                   LOG_INFO);
    return ok;
}

void SetupFilesParser::tryParseConfigs(const QString&, const QString&) {}

SetupFilesParser::ConfigImport
SetupFilesParser::applyNewConfigs(const QString& configs, const QString& incoming, const QString& backupUsb)
{
    const QFileInfo configsInfo(configs);
    const QString parent = configsInfo.path();
    // Staging and set-aside folders sit beside configs under dot-names; for a/configs they are
    // a/.configs.incoming and a/.configs.previous. Sharing the parent keeps every swap a rename
    // within one file system.
    const QString staging =
        parent + QStringLiteral("/.") + configsInfo.fileName() + QStringLiteral(".incoming");
    const QString previous =
        parent + QStringLiteral("/.") + configsInfo.fileName() + QStringLiteral(".previous");
    const QString marker = incoming + QLatin1Char('/') + Marker;
    Logger* log = Logger::instance();

    // A replacement interrupted by a power loss: the old tables are set aside. Without the
    // live folder the swap was cut in half and is undone; with it the new tables were in
    // place, so the import is finished.
    if (QFileInfo(previous).isDir()) {
        // Old tables set aside but no live folder: renaming them back restores the state before
        // the import, and the marker, still present, lets the import run again below.
        if (!QFileInfo(configs).isDir()) {
            FolderFileManipulationHelper::renameSynced(previous, configs);
        } else {
            // Live folder present: the marker is removed first, so a power loss during this
            // cleanup cannot start a second import. The set-aside tables then become the backup,
            // as at the end of a normal import.
            FolderFileManipulationHelper::removeSynced(marker);
            FolderFileManipulationHelper::removeDirRecursively(backupUsb, true);
            FolderFileManipulationHelper::renameSynced(previous, backupUsb);
            FolderFileManipulationHelper::removeDirRecursively(incoming, true);
        }
    }
    // A staging copy left by an interrupted run is discarded in every case, and a plain file under
    // that name is removed too.
    if (QFileInfo(staging).isDir())
        FolderFileManipulationHelper::removeDirRecursively(staging, true);
    else
        QFile::remove(staging);

    // Checked after recovery, so an import completed above, with its marker already removed,
    // reports no import.
    if (!QFileInfo::exists(marker))
        return NO_CONFIG_IMPORT;

    QString why;
    // The incoming folder is copied, links and hidden names skipped, into the cleared staging
    // folder. The marker is then removed from the copy, so the live tables never carry it.
    if (!FolderFileManipulationHelper::copyDirRecursively(incoming, staging, true, &why) ||
        !FolderFileManipulationHelper::removeSynced(staging + QLatin1Char('/') + Marker)) {
        FolderFileManipulationHelper::removeDirRecursively(staging, true);
        log->append(QStringLiteral("Configuration import failed, tables kept: ") + why, LOG_ERROR);
        return CONFIG_IMPORT_FAILED;
    }
    // The order of the two renames matters for the recovery at the top: a power loss between them
    // leaves previous without configs, which the next start undoes.
    const bool hadTables = QFileInfo(configs).isDir();
    if (hadTables && !FolderFileManipulationHelper::renameSynced(configs, previous)) {
        FolderFileManipulationHelper::removeDirRecursively(staging, true);
        log->append(
            QStringLiteral("Configuration import failed, tables kept: cannot set the old tables aside"),
            LOG_ERROR);
        return CONFIG_IMPORT_FAILED;
    }
    if (!FolderFileManipulationHelper::renameSynced(staging, configs)) {
        // If the new tables cannot be put in place, the old ones are renamed back.
        if (hadTables)
            FolderFileManipulationHelper::renameSynced(previous, configs);
        FolderFileManipulationHelper::removeDirRecursively(staging, true);
        log->append(
            QStringLiteral("Configuration import failed, tables kept: cannot put the new tables in place"),
            LOG_ERROR);
        return CONFIG_IMPORT_FAILED;
    }
    // Done: from here on a restart must not import again.
    FolderFileManipulationHelper::removeSynced(marker);
    // The old tables replace any existing backup. With no old tables, the backup is left as it
    // was.
    if (hadTables) {
        FolderFileManipulationHelper::removeDirRecursively(backupUsb, true);
        FolderFileManipulationHelper::renameSynced(previous, backupUsb);
    }
    // The incoming folder goes last. A power loss before this point leaves it without its marker,
    // so the next start returns NO_CONFIG_IMPORT.
    FolderFileManipulationHelper::removeDirRecursively(incoming, true);
    log->append(QStringLiteral("Configuration imported"), LOG_INFO);
    return CONFIG_IMPORTED;
}
