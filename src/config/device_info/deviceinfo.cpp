/*
 * Holds the five identity strings in one function-local State, whose mutex guards every read,
 * write and reset. The getters return the value read under the lock. The setters run isValidText
 * before taking the lock, so a refused text never touches the state. A pointer to a member lets
 * one get and set pair serve all five fields.
 */
#include "deviceinfo.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
struct Identity
{
    QString deviceType = QStringLiteral("DI2");
    QString vendorID = QStringLiteral("TRV");
    QString modelCode = QStringLiteral("MX44R2");
    QString hardwareRevision = QStringLiteral("AX");
    QString softwareRevision = QStringLiteral("1.0.14.5");
};

struct State
{
    QMutex lock;
    Identity identity;
};

State& state()
{
    // A function-local static is built on first use, with thread-safe initialisation guaranteed by
    // C++11, so any thread may be the first caller.
    static State s;
    return s;
}

QString get(QString Identity::*field)
{
    State& s = state();
    QMutexLocker locker(&s.lock);
    // The value is taken while the lock is held, so a concurrent set never yields a half-assigned
    // string.
    return s.identity.*field;
}

bool set(QString Identity::*field, const QString& text)
{
    // Checking before locking keeps the refusal path from ever touching the shared state.
    if (!DeviceInfo::isValidText(text))
        return false;
    State& s = state();
    QMutexLocker locker(&s.lock);
    s.identity.*field = text;
    return true;
}
} // namespace

QString DeviceInfo::getDeviceType()
{
    return get(&Identity::deviceType);
}

QString DeviceInfo::getVendorID()
{
    return get(&Identity::vendorID);
}

QString DeviceInfo::getModelCode()
{
    return get(&Identity::modelCode);
}

QString DeviceInfo::getHardwareRevision()
{
    return get(&Identity::hardwareRevision);
}

QString DeviceInfo::getSoftwareRevision()
{
    return get(&Identity::softwareRevision);
}

bool DeviceInfo::setDeviceType(const QString& text)
{
    return set(&Identity::deviceType, text);
}

bool DeviceInfo::setVendorID(const QString& text)
{
    return set(&Identity::vendorID, text);
}

bool DeviceInfo::setModelCode(const QString& text)
{
    return set(&Identity::modelCode, text);
}

bool DeviceInfo::setHardwareRevision(const QString& text)
{
    return set(&Identity::hardwareRevision, text);
}

bool DeviceInfo::setSoftwareRevision(const QString& text)
{
    return set(&Identity::softwareRevision, text);
}

bool DeviceInfo::isValidText(const QString& text)
{
    if (text.isEmpty() || text.size() > MaxTextLength)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // This bounds the text to printable ASCII, from space to "~". The switch then removes the
        // sentence delimiters inside that range.
        if (u < 0x20 || u > 0x7e)
            return false;
        switch (u) {
        case u'$':
        case u'!':
        case u'*':
        case u',':
        case u'\\':
        case u'^':
        case u'~':
            return false;
        default:
            break;
        }
    }
    return true;
}

void DeviceInfo::reset()
{
    State& s = state();
    QMutexLocker locker(&s.lock);
    // Assigning a fresh Identity restores all five built-in strings under one lock.
    s.identity = Identity();
}
