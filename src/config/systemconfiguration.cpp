/*
 * Keeps the unit's identity in a single mutex-guarded record: system type, the local identifiers
 * of main unit and display, the paired identifier and the number of decimals. Readers take a copy
 * under the lock, so several fields read together come from one state. Each change is applied and
 * then pushed to the sentence settings while the lock is still held. The talker, number, source
 * and destination strings are derived from the local or paired identifier.
 */
#include "systemconfiguration.h"

#include "ip_handler.h"
#include "sentencesettings.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcSystemConfiguration, "config.systemconfiguration")

const QString SystemConfiguration::MainUnitType = QStringLiteral("MX_44");
const QString SystemConfiguration::DisplayUnitType = QStringLiteral("VP_K200");

namespace {
// The defaults are the first-start values that reset() restores.
struct Identity
{
    QString systemType = QStringLiteral("MX_44");
    QString mainUnitLocalId = QStringLiteral("VD0101");
    QString displayLocalId = QStringLiteral("II0102");
    QString pairedId = QStringLiteral("VD0101");
    int decimals = 2;
};

struct State
{
    QMutex lock;
    Identity identity;
};

State& state()
{
    // A function-local static, created on first use; since C++11 that creation is thread-safe.
    static State s;
    return s;
}

// Any system type other than the two known ones has no local identity and gets an empty string.
QString localIdOf(const Identity& identity)
{
    if (identity.systemType == QLatin1String("MX_44"))
        return identity.mainUnitLocalId;
    if (identity.systemType == QLatin1String("VP_K200"))
        return identity.displayLocalId;
    return QString();
}

// Called with the lock held, so that two changes reach the sentences in the order they
// were made. A local identifier without a two-letter talker leaves the sentences' talker.
void pushToSentences(const Identity& identity)
{
    // left(2) of "VD0101" gives the talker "VD"; an empty local identifier gives an empty talker.
    SentenceSettings::setSourceTalker(localIdOf(identity).left(2));
    SentenceSettings::setNumberOfDecimals(identity.decimals);
}

// Applying and pushing under one lock keeps the sentence settings in the order the changes were
// made.
template <typename Change> void change(Change&& apply)
{
    State& s = state();
    QMutexLocker locker(&s.lock);
    apply(s.identity);
    pushToSentences(s.identity);
}

// Returns a copy, so a caller never holds a reference into the guarded state after the lock is
// released.
Identity snapshot()
{
    State& s = state();
    QMutexLocker locker(&s.lock);
    return s.identity;
}
} // namespace

QString SystemConfiguration::getSystemType()
{
    return snapshot().systemType;
}

void SystemConfiguration::setSystemType(const QString& type)
{
    change([&](Identity& identity) { identity.systemType = type; });
}

QString SystemConfiguration::getLocalID()
{
    return localIdOf(snapshot());
}

QString SystemConfiguration::getMainUnitLocalID()
{
    return snapshot().mainUnitLocalId;
}

void SystemConfiguration::setMainUnitLocalID(const QString& id)
{
    change([&](Identity& identity) { identity.mainUnitLocalId = id; });
}

QString SystemConfiguration::getDisplayLocalID()
{
    return snapshot().displayLocalId;
}

void SystemConfiguration::setDisplayLocalID(const QString& id)
{
    change([&](Identity& identity) { identity.displayLocalId = id; });
}

QString SystemConfiguration::getPairedID()
{
    return snapshot().pairedId;
}

void SystemConfiguration::setPairedID(const QString& id)
{
    change([&](Identity& identity) { identity.pairedId = id; });
}

QString SystemConfiguration::getSourceTalker()
{
    return getLocalID().left(2);
}

quint16 SystemConfiguration::getSourceId()
{
    bool ok = false;
    // "VD0101" gives "0101" and thus 101; "VD70000" exceeds 16 bits, fails the conversion and
    // gives 0.
    const quint16 id = getLocalID().mid(2).toUShort(&ok, 10);
    return ok ? id : 0;
}

int SystemConfiguration::getSystemId()
{
    return getSourceId();
}

QString SystemConfiguration::getSource()
{
    // One snapshot, so that talker and number come from the same identifier.
    const QString local = getLocalID();
    bool ok = false;
    const quint16 id = local.mid(2).toUShort(&ok, 10);
    // Width 4 with '0' fill pads "VD12" to "VD0012"; a five-digit number such as 12345 is kept
    // whole.
    return local.left(2) + QStringLiteral("%1").arg(ok ? id : 0, 4, 10, QLatin1Char('0'));
}

QString SystemConfiguration::getDestination()
{
    const QString paired = getPairedID();
    // rightJustified does not truncate here, so "VD1" becomes "VD0001" and "VD12345" stays
    // "VD12345".
    return paired.left(2) + paired.mid(2).rightJustified(4, QLatin1Char('0'));
}

QString SystemConfiguration::getIp()
{
    return IP_handler::getInstance()->primaryInterface().getIpAddress();
}

int SystemConfiguration::getNumberOfDecimals()
{
    return snapshot().decimals;
}

bool SystemConfiguration::setNumberOfDecimals(int decimals)
{
    // Only 1 and 2 pass; a refused value is logged and neither stored nor pushed.
    if (decimals != 1 && decimals != 2) {
        qCWarning(lcSystemConfiguration) << "refused number of decimals" << decimals;
        return false;
    }
    change([&](Identity& identity) { identity.decimals = decimals; });
    return true;
}

void SystemConfiguration::reset()
{
    change([](Identity& identity) { identity = Identity(); });
}
