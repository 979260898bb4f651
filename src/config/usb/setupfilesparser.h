// Merges imported setup files into the unit's own at start-up. The merge works on the
// files' text: a value present in the imported record replaces the unit's, a field the
// imported record does not know keeps its value, and a field only the import knows is not
// added. The unit's serial number is only taken over from an import when the unit never had
// one. An import is applied whole or refused whole, with the reason in the service log.
#pragma once

#include "levelonesetupfile.h"
#include "plainsetupfile.h"

#include <QString>
#include <optional>

// Stateless; runs in the start-up sequence before any setup record is read.
class SetupFilesParser
{
public:
    // A setup file is a few hundred bytes; anything much larger is not one.
    static constexpr qint64 MaxSetupFileBytes = 1024 * 1024;

    // The field that pairs the records of a list file, with its quotes and blanks
    // (` "msgType" `), or an empty string for a flat record.
    static QString mergeKeyFor(const QString& fileName);

    // The merge of one file's texts by its name. Refused (no value, reason set) when the
    // imported text is not a record of the file's kind (a flat object, or a list of flat
    // objects), when the unit's own text is not, or when an imported value would change a
    // field's type.
    static std::optional<QString> mergeSetupTexts(const QString& fileName, const QString& current,
                                                  const QString& incoming, bool overwriteSerial,
                                                  QString* reason = nullptr);

    // Flat merge: starts from `current`; with `flag` set a "systemInStandby" field first
    // becomes false; every field also named in `incoming` takes its value, except a
    // "serialNumber" field unless `flag` allows it.
    static PlainSetupFile overlayPlainSetups(const PlainSetupFile& current, const PlainSetupFile& incoming,
                                             bool flag);
    // List merge: records paired by the value of `key`; unpaired records of the unit stay,
    // unpaired imported records are not added.
    static LevelOneSetupFile overlayLevelOneSetups(const LevelOneSetupFile& current,
                                                   const LevelOneSetupFile& incoming, const QString& key,
                                                   bool flag = false);

    // The same merges on files: the result replaces the current file (only when it differs).
    static bool overlayPlainSetupFiles(const QString& currentFile, const QString& newFile, bool flag);
    static bool overlayLevelOneSetupFiles(const QString& currentFile, const QString& newFile,
                                          const QString& key);

    // Merges every file of `current` that also exists in `incoming`. All merges are made and
    // checked first; only when every one succeeded are the changed files replaced (each
    // atomically). Returns false, with a log line naming the file and the reason, when the
    // import was refused or a write failed.
    static bool tryParseSetups(const QString& current, const QString& incoming, bool overwriteSerial);
    // The checks of tryParseSetups without writing anything (a stick is judged before its
    // files are taken); `changedFiles` gets the number of files the merge would change.
    static bool checkSetups(const QString& current, const QString& incoming, bool overwriteSerial,
                            QString* reason = nullptr, int* changedFiles = nullptr);
    // Calibration tables are replaced whole (applyNewConfigs), never merged: nothing to do.
    static void tryParseConfigs(const QString& current, const QString& incoming);

    enum ConfigImport
    {
        NO_CONFIG_IMPORT,
        CONFIG_IMPORTED,
        CONFIG_IMPORT_FAILED, // the unit keeps its tables; the import is tried again next start
    };
    // Replaces the folder `configs` by the tables waiting in `incoming` (marker "exist"). The
    // unit's tables stay in place until the new ones are complete beside them; then the old
    // ones become `backupUsb` and the marker and `incoming` are removed, so the next start does
    // not import again. Also finishes or undoes a replacement interrupted by a power loss.
    static ConfigImport applyNewConfigs(const QString& configs, const QString& incoming,
                                        const QString& backupUsb);

    // The file's text, or no value when it cannot be read or is larger than a setup file.
    static std::optional<QString> loadFileContents(const QString& path);
    static bool writeFile(const QString& path, const QString& text);

private:
    struct PlannedWrite
    {
        QString path;
        QString text;
    };
    static bool plan(const QString& current, const QString& incoming, bool overwriteSerial,
                     QList<PlannedWrite>* writes, QString* reason);
};
