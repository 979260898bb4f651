// Turns a setup record (a QObject whose persistent fields are properties) or a list of
// records into one JSON file below the application directory, and back. Every write
// replaces the file atomically; a read that finds no usable file returns false so that the
// record's owner applies its defaults.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <concepts>
#include <optional>

// Called from the main thread by the setup owners. One lock serialises the file accesses
// made here, so a call from another thread cannot corrupt a file either; the record passed
// in is the caller's to guard.
class SerializationController
{
public:
    // The directory strings of the unit's files.
    static constexpr const char* SetupDirectory = "/setup_files/";
    static constexpr const char* SavedConfigsDirectory = "/setup_files/saved_configs/";
    static constexpr const char* ConfigurationDirectory = "/configuration_files/";
    static constexpr const char* LogDirectory = "/log_files/";

    // Setup files are a few hundred bytes; anything this large is not one of them and is
    // refused before it is read into memory.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    // Writes the record's stored properties (except "objectName") as one JSON object to
    // appDir + directory + fileName. With mainUnitOnly on a unit that is not the main unit,
    // nothing is written and the call reports success.
    static bool Serialize(const QObject& record, const QString& fileName, const QString& directory,
                          bool mainUnitOnly);

    // Writes the list as one JSON array of such objects, in list order.
    template <typename T>
    requires std::derived_from<T, QObject>
    static bool Serialize(const QList<T>& list, const QString& fileName, const QString& directory,
                          bool mainUnitOnly)
    {
        QList<const QObject*> records;
        records.reserve(list.size());
        for (const T& element : list)
            records.append(&element);
        return serializeList(records, fileName, directory, mainUnitOnly);
    }

    // Assigns every property found in the file onto the record; properties missing from the
    // file keep their values, keys that name no property or hold a value that does not fit
    // the property's type are skipped. False (record untouched) when the file is missing,
    // empty, unparsable, not one JSON object, or main-unit-only on another unit.
    template <typename T>
    requires std::derived_from<T, QObject>
    static bool Deserialize(T& record, const QString& fileName, const QString& directory, bool mainUnitOnly)
    {
        return deserializeRecord(record, fileName, directory, mainUnitOnly);
    }

    // The file must hold one JSON array of objects. A list of the same length is updated in
    // place, element i from object i; otherwise the list is replaced by one default-constructed
    // element per object, each then assigned from its object. On false the list is untouched.
    template <typename T>
    requires std::derived_from<T, QObject> && std::default_initializable<T>
    static bool Deserialize(QList<T>& list, const QString& fileName, const QString& directory,
                            bool mainUnitOnly)
    {
        const std::optional<QJsonArray> objects = readArray(fileName, directory, mainUnitOnly);
        if (!objects)
            return false;
        const qsizetype count = objects->size();
        if (list.isEmpty() || list.size() != count) {
            list.clear();
            list.reserve(count);
            for (qsizetype i = 0; i < count; ++i)
                list.emplaceBack();
        }
        for (qsizetype i = 0; i < count; ++i)
            assignProperties(list[i], objects->at(i).toObject(), fileName);
        return true;
    }

    // Removes the temporary files that a crash in the middle of a write left in a directory
    // (the files themselves still hold their last complete contents); returns how many.
    // Start-up calls this before the setup folders are copied or merged.
    static int removeLeftoverTemporaryFiles(const QString& directory);

    // False for a main-unit-only file on a unit that is not the main unit.
    static bool appliesToThisUnit(bool mainUnitOnly);

private:
    static bool serializeList(const QList<const QObject*>& records, const QString& fileName,
                              const QString& directory, bool mainUnitOnly);
    static bool deserializeRecord(QObject& record, const QString& fileName, const QString& directory,
                                  bool mainUnitOnly);
    static std::optional<QJsonArray> readArray(const QString& fileName, const QString& directory,
                                               bool mainUnitOnly);
    static void assignProperties(QObject& record, const QJsonObject& values, const QString& fileName);
};
