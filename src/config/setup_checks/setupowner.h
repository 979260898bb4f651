// What every owner of one setup record does the same way: read the file at start-up (or
// apply the defaults and write them), write the whole file after every change, keep named
// copies in the saved-configurations folder, check each value before it is stored, and tell
// the rest of the process about values it reads from here (identities, decimals).
#pragma once

#include "commandtable.h"
#include "serializationcontroller.h"
#include "setupvaluecheck.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <span>
#include <utility>

// Lives in the main thread with its owner (the system setup).
template <typename Record> class SetupOwner
{
public:
    SetupOwner(const SetupOwner&) = delete;
    SetupOwner& operator=(const SetupOwner&) = delete;
    virtual ~SetupOwner() = default;

    // Loads the file; a missing, empty or unreadable file gives the defaults, which are
    // written. A value in the file that its check refuses keeps the value held before and the
    // file is rewritten. True when the file was read.
    bool readSetup()
    {
        bool repaired = false;
        const bool read =
            load(m_fileName, QString::fromLatin1(SerializationController::SetupDirectory), &repaired);
        if (!read)
            applyReadFailureDefaults();
        const bool adjusted = applyStartRules();
        publish();
        if (repaired || adjusted)
            writeSetup();
        return read;
    }

    bool writeSetup()
    {
        return SerializationController::Serialize(
            m_record, m_fileName, QString::fromLatin1(SerializationController::SetupDirectory),
            m_mainUnitOnlyOnWrite);
    }

    // A named copy: base name + suffix in the saved-configurations folder. The suffix comes
    // from a display; one that does not give a plain file name is refused by the storage.
    bool saveToFile(const QString& suffix)
    {
        return SerializationController::Serialize(
            m_record, m_fileName + suffix,
            QString::fromLatin1(SerializationController::SavedConfigsDirectory), m_mainUnitOnlyOnWrite);
    }

    // Takes a named copy into the live record; the live file is not rewritten by this.
    bool loadFromFile(const QString& suffix)
    {
        bool repaired = false;
        if (!load(m_fileName + suffix, QString::fromLatin1(SerializationController::SavedConfigsDirectory),
                  &repaired))
            return false;
        publish();
        return true;
    }

    bool getSetupReceivedFlag() const { return m_setupReceivedFlag; }
    void setSetupReceivedFlag(bool received) { m_setupReceivedFlag = received; }

    const Record& getRecord() const { return m_record; }

    // A configuration command read through its table: every value present and in range and
    // passing the record's checks, then all stored in one write (with the received flag when
    // asked); or nothing changes and the fault is returned. Empty when applied and saved.
    QString applyCommand(const QList<int>& parameters, std::span<const CommandField> fields,
                         bool markReceived)
    {
        Record candidate(m_record);
        const QString fault = CommandTable::apply(candidate, parameters, fields);
        if (!fault.isEmpty())
            return fault;
        QList<std::pair<const char*, QVariant>> values;
        for (const CommandField& field : fields) {
            if (field.property)
                values.append({field.property, candidate.property(field.property)});
        }
        if (!setFields(values, markReceived))
            return QStringLiteral("refused by the record or not saved");
        return QString();
    }

    // The record's values in the command's form.
    QList<int> commandParameters(std::span<const CommandField> fields, int count = -1) const
    {
        return CommandTable::encode(m_record, fields, count);
    }
    QString getFileName() const { return m_fileName; }

protected:
    SetupOwner(const char* fileName, bool mainUnitOnlyOnRead, bool mainUnitOnlyOnWrite,
               std::span<const SetupValueCheck::FieldRule> rules)
        : m_fileName(QString::fromLatin1(fileName)), m_mainUnitOnlyOnRead(mainUnitOnlyOnRead),
          m_mainUnitOnlyOnWrite(mainUnitOnlyOnWrite), m_rules(rules)
    {}

    // What a missing or unreadable file gives; writes the file.
    virtual void applyReadFailureDefaults() = 0;
    // Rules applied after every read (or defaults); true when they changed the record.
    virtual bool applyStartRules() { return false; }
    // Hands values that other parts read from elsewhere to their place.
    virtual void publish() {}

    // One checked value: stored and written, or refused (false, record unchanged).
    bool setField(const char* property, const QVariant& value)
    {
        if (!SetupValueCheck::store(m_record, property, value, m_rules, m_fileName))
            return false;
        publish();
        return writeSetup();
    }

    // Several values that belong together: either all pass their checks and are stored
    // (with the received flag when asked) and written, or nothing changes.
    bool setFields(const QList<std::pair<const char*, QVariant>>& values, bool markReceived)
    {
        Record candidate(m_record);
        for (const auto& [property, value] : values) {
            if (!SetupValueCheck::store(candidate, property, value, m_rules, m_fileName))
                return false;
        }
        m_record = candidate;
        if (markReceived)
            m_setupReceivedFlag = true;
        publish();
        return writeSetup();
    }

    Record m_record;

private:
    bool load(const QString& name, const QString& directory, bool* repaired)
    {
        Record loaded(m_record);
        if (!SerializationController::Deserialize(loaded, name, directory, m_mainUnitOnlyOnRead))
            return false;
        *repaired = SetupValueCheck::repair(loaded, m_record, m_rules, name);
        m_record = loaded;
        return true;
    }

    const QString m_fileName;
    const bool m_mainUnitOnlyOnRead;
    const bool m_mainUnitOnlyOnWrite;
    const std::span<const SetupValueCheck::FieldRule> m_rules;
    bool m_setupReceivedFlag = false;
};
