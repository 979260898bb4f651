/*
 * Moves setup records between QObject properties and JSON files. A write builds its text with
 * JsonLayoutWriter and swaps it in with AtomicFile::replace, under one process-wide mutex that
 * also covers reads. A read opens the file with POSIX calls, caps its size, parses it and checks
 * its shape; assignProperties then copies matching keys onto the record's properties with strict
 * type checks. Failures are logged to the category and to Logger and returned as false or nullopt,
 * so the owner falls back to its defaults; a missing file is not logged. Main-unit-only files are
 * skipped on other units: writes report success and reads report false.
 */
#include "serializationcontroller.h"

#include "atomicfile.h"
#include "jsonlayoutwriter.h"
#include "logger.h"
#include "setupfilepath.h"
#include "systemconfiguration.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QMetaProperty>
#include <QMutex>
#include <QMutexLocker>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSerialization, "config.serializationcontroller")

namespace {
const QByteArray ObjectNameProperty = QByteArrayLiteral("objectName");

// A function-local static, so the mutex exists on first use whatever the order of static
// initialisation. The one lock covers every file, so work on different files also waits.
QMutex& fileLock()
{
    static QMutex lock;
    return lock;
}

// Names can carry a suffix chosen on a display: the log gets one bounded, printable line.
QString printable(const QString& text)
{
    constexpr qsizetype Shown = 120;
    QString out;
    for (const QChar c : text.left(Shown))
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char('?') : c;
    if (text.size() > Shown)
        out += QStringLiteral("...");
    return out;
}

void logError(const char* prefix, const QString& detail, const QString& directory, const QString& fileName)
{
    const QString line = QLatin1String(prefix) + detail + QStringLiteral(" (") +
                         printable(SetupFilePath::relative(directory, fileName)) + QLatin1Char(')');
    qCWarning(lcSerialization).noquote() << line;
    Logger::instance()->append(line, LOG_ERROR);
}

struct Messages
{
    const char* failed;     // followed by the error code or reason
    const char* shortWrite; // the whole text
};

const Messages RecordMessages{"Error in serialization: ", "Error in serialization!!!"};
const Messages ListMessages{"Error in list serialization: ", "Error in list serialization!!!"};
const char* const RecordReadMessage = "Error in deserialization: ";
const char* const ListReadMessage = "Error in list deserialization: ";

bool writeText(const QByteArray& text, const QString& fileName, const QString& directory,
               const Messages& messages)
{
    QString reason;
    const QString path = SetupFilePath::file(directory, fileName, &reason);
    const QString folder = SetupFilePath::folder(directory, &reason);
    // An empty path or folder means SetupFilePath refused the name; nothing is then created or
    // written.
    if (path.isEmpty() || folder.isEmpty()) {
        logError(messages.failed, QStringLiteral("refused path, ") + reason, directory, fileName);
        return false;
    }

    // The lock is taken before mkpath, so creating the folder and replacing the file happen as one
    // step against other reads and writes.
    QMutexLocker locker(&fileLock());
    if (!QDir().mkpath(folder)) {
        logError(messages.failed, QStringLiteral("cannot create folder"), directory, fileName);
        return false;
    }
    const AtomicFile::Result result = AtomicFile::replace(path, text);
    if (result.ok())
        return true;
    // On a short write the category warning carries the fixed text and the full path, while Logger
    // gets only the fixed text.
    if (result.status == AtomicFile::SHORT_WRITE) {
        const QString line = QLatin1String(messages.shortWrite);
        qCWarning(lcSerialization).noquote() << line << path;
        Logger::instance()->append(line, LOG_ERROR);
    } else {
        logError(messages.failed, QString::number(result.error), directory, fileName);
    }
    return false;
}

enum class ReadStatus
{
    OK,
    MISSING,
    FAILED
};

// The whole file, bounded; a missing file is the normal first start and is not logged.
ReadStatus readBytes(const QString& path, QByteArray* bytes, QString* detail)
{
    int fd;
    // Retried while a signal interrupts open (EINTR); O_CLOEXEC keeps the descriptor out of child
    // processes.
    do {
        // O_NONBLOCK: a FIFO under the name must not hang the caller in open().
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT)
            return ReadStatus::MISSING;
        *detail = QString::number(errno);
        return ReadStatus::FAILED;
    }
    struct stat info = {};
    // fstat runs on the open descriptor, not on the name, so the check applies to the very file
    // being read. A directory, FIFO or device is refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *detail = QStringLiteral("not a regular file");
        ::close(fd);
        return ReadStatus::FAILED;
    }
    char chunk[4096];
    bytes->clear();
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *detail = QString::number(errno);
            ::close(fd);
            return ReadStatus::FAILED;
        }
        if (n == 0)
            break;
        bytes->append(chunk, static_cast<qsizetype>(n));
        // Checked after each chunk, so at most one chunk beyond the limit is ever held; a 2 MiB
        // file fails once 1 MiB + 4 KiB has been read.
        if (bytes->size() > SerializationController::MaxFileBytes) {
            *detail = QStringLiteral("file too large");
            ::close(fd);
            return ReadStatus::FAILED;
        }
    }
    ::close(fd);
    return ReadStatus::OK;
}

enum class Shape
{
    OBJECT,
    ARRAY_OF_OBJECTS
};

// Returns a document only when every check passes. Every failure after the unit check is logged,
// except a missing file.
std::optional<QJsonDocument> readDocument(const QString& fileName, const QString& directory,
                                          bool mainUnitOnly, Shape shape)
{
    // Checked first, so a main-unit-only file is not even opened on another unit, and nothing is
    // logged.
    if (!SerializationController::appliesToThisUnit(mainUnitOnly))
        return std::nullopt;
    const char* message = shape == Shape::OBJECT ? RecordReadMessage : ListReadMessage;
    QString reason;
    const QString path = SetupFilePath::file(directory, fileName, &reason);
    if (path.isEmpty()) {
        logError(message, QStringLiteral("refused path, ") + reason, directory, fileName);
        return std::nullopt;
    }

    QByteArray bytes;
    QString detail;
    ReadStatus status;
    {
        // Leftover removal and the read share the lock, so no write can swap the file in between
        // them.
        QMutexLocker locker(&fileLock());
        // A crash during the last write left the temporary file behind; the file itself
        // still holds the complete previous contents and is what counts.
        AtomicFile::removeLeftover(path);
        status = readBytes(path, &bytes, &detail);
    }
    if (status == ReadStatus::MISSING)
        return std::nullopt;
    if (status == ReadStatus::FAILED) {
        logError(message, detail, directory, fileName);
        return std::nullopt;
    }
    // An empty file is logged as a failure, unlike a missing one.
    if (bytes.isEmpty()) {
        logError(message, QStringLiteral("empty file"), directory, fileName);
        return std::nullopt;
    }

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        logError(message,
                 QString::number(error.error) + QStringLiteral(" at ") + QString::number(error.offset) +
                     QStringLiteral(", ") + error.errorString(),
                 directory, fileName);
        return std::nullopt;
    }
    // An array holding even one element that is not an object is refused whole, so list
    // deserialisation can call toObject on every element.
    bool fits = shape == Shape::OBJECT ? document.isObject() : document.isArray();
    if (fits && shape == Shape::ARRAY_OF_OBJECTS) {
        const QJsonArray array = document.array();
        for (const QJsonValue& element : array)
            fits = fits && element.isObject();
    }
    if (!fits) {
        logError(message,
                 shape == Shape::OBJECT ? QStringLiteral("not an object")
                                        : QStringLiteral("not an array of objects"),
                 directory, fileName);
        return std::nullopt;
    }
    return document;
}

// An integer property takes only a whole JSON number inside its range; anything else would
// be silently wrapped or truncated by a plain conversion. 64-bit fields are limited to the
// integers a JSON number (a double) holds exactly.
template <typename T> std::optional<QVariant> integerValue(const QJsonValue& value)
{
    // For 64-bit types the range narrows to ±2^53, with a lowest of 0 for unsigned ones; for int
    // it stays −2147483648..2147483647. So 3.0 is accepted as 3, while 3.5, or 1e10 for an int, is
    // refused.
    constexpr double Exact = 9007199254740992.0; // 2^53
    const double lowest = std::max(static_cast<double>(std::numeric_limits<T>::lowest()), -Exact);
    const double highest = std::min(static_cast<double>(std::numeric_limits<T>::max()), Exact);
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < lowest || d > highest)
        return std::nullopt;
    // Every integer type is handed over as qlonglong, and QMetaProperty::write converts it to the
    // property's own type after the range check above.
    return QVariant(static_cast<qlonglong>(d));
}

std::optional<QVariant> propertyValue(const QMetaProperty& property, const QJsonValue& value)
{
    // Enum properties are read as plain int values.
    if (property.isEnumType())
        return integerValue<int>(value);
    switch (property.userType()) {
    // Needs JSON true or false; a number is refused rather than read as 0 or 1.
    case QMetaType::Bool:
        if (!value.isBool())
            return std::nullopt;
        return QVariant(value.toBool());
    case QMetaType::Int:
        return integerValue<int>(value);
    case QMetaType::Short:
        return integerValue<short>(value);
    case QMetaType::Long:
        return integerValue<long>(value);
    case QMetaType::LongLong:
        return integerValue<qlonglong>(value);
    case QMetaType::UInt:
        return integerValue<uint>(value);
    case QMetaType::UShort:
        return integerValue<ushort>(value);
    case QMetaType::ULong:
        return integerValue<ulong>(value);
    case QMetaType::ULongLong:
        return integerValue<qulonglong>(value);
    case QMetaType::Float: {
        if (!value.isDouble())
            return std::nullopt;
        // Rounds to the nearest float; beyond the float range this is infinity, refused.
        const float f = static_cast<float>(value.toDouble());
        if (!std::isfinite(f))
            return std::nullopt;
        return QVariant(f);
    }
    case QMetaType::Double:
        if (!value.isDouble())
            return std::nullopt;
        return QVariant(value.toDouble());
    case QMetaType::QString:
        if (!value.isString())
            return std::nullopt;
        return QVariant(value.toString());
    // No other property type is read; assignProperties warns about it and leaves the field as it
    // was.
    default:
        return std::nullopt;
    }
}
} // namespace

bool SerializationController::appliesToThisUnit(bool mainUnitOnly)
{
    // True for any file that is not main-unit-only; otherwise true only when this unit's system
    // type is the main unit.
    return !mainUnitOnly || SystemConfiguration::getSystemType() == SystemConfiguration::MainUnitType;
}

bool SerializationController::Serialize(const QObject& record, const QString& fileName,
                                        const QString& directory, bool mainUnitOnly)
{
    if (!appliesToThisUnit(mainUnitOnly))
        return true;
    QString unsupported;
    const std::optional<QByteArray> text = JsonLayoutWriter::record(record, &unsupported);
    // JsonLayoutWriter yields nothing when some property has no JSON form; the file is then left
    // unchanged.
    if (!text) {
        logError(RecordMessages.failed, QStringLiteral("no JSON form for property ") + unsupported, directory,
                 fileName);
        return false;
    }
    return writeText(*text, fileName, directory, RecordMessages);
}

bool SerializationController::serializeList(const QList<const QObject*>& records, const QString& fileName,
                                            const QString& directory, bool mainUnitOnly)
{
    if (!appliesToThisUnit(mainUnitOnly))
        return true;
    QString unsupported;
    const std::optional<QByteArray> text = JsonLayoutWriter::list(records, &unsupported);
    if (!text) {
        logError(ListMessages.failed, QStringLiteral("no JSON form for property ") + unsupported, directory,
                 fileName);
        return false;
    }
    return writeText(*text, fileName, directory, ListMessages);
}

bool SerializationController::deserializeRecord(QObject& record, const QString& fileName,
                                                const QString& directory, bool mainUnitOnly)
{
    const std::optional<QJsonDocument> document =
        readDocument(fileName, directory, mainUnitOnly, Shape::OBJECT);
    if (!document)
        return false;
    // readDocument has already checked that the document is one object.
    assignProperties(record, document->object(), fileName);
    return true;
}

std::optional<QJsonArray> SerializationController::readArray(const QString& fileName,
                                                             const QString& directory, bool mainUnitOnly)
{
    const std::optional<QJsonDocument> document =
        readDocument(fileName, directory, mainUnitOnly, Shape::ARRAY_OF_OBJECTS);
    if (!document)
        return std::nullopt;
    return document->array();
}

void SerializationController::assignProperties(QObject& record, const QJsonObject& values,
                                               const QString& fileName)
{
    const QMetaObject* meta = record.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QByteArray name(property.name());
        // objectName, read-only properties and non-stored properties are never assigned, whatever
        // the file holds.
        if (name == ObjectNameProperty || !property.isWritable() || !property.isStored())
            continue;
        const auto found = values.constFind(QString::fromLatin1(name));
        // null is what a float that was not a number was written as: the field keeps its value.
        if (found == values.constEnd() || found->isNull())
            continue;
        const std::optional<QVariant> value = propertyValue(property, *found);
        // A value that fails conversion or that write refuses only gives a warning; the remaining
        // properties are still assigned, so a record can be partly updated.
        if (!value || !property.write(&record, *value))
            qCWarning(lcSerialization).noquote() << "skipped" << name << "in" << printable(fileName)
                                                 << ": the value does not fit the property";
    }
}

int SerializationController::removeLeftoverTemporaryFiles(const QString& directory)
{
    // An empty folder means SetupFilePath refused the directory; nothing is removed and 0 is
    // returned.
    const QString folder = SetupFilePath::folder(directory);
    if (folder.isEmpty())
        return 0;
    // Taken under the file lock, so no write in progress can have its temporary file removed.
    QMutexLocker locker(&fileLock());
    return AtomicFile::removeLeftoversIn(folder);
}
