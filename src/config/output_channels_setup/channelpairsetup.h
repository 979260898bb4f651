// What the per-channel settings of the two serial output channels share: one list file with
// an entry for "Nmea_1" and one for "Nmea_2", read with defaults for what is missing or
// wrong (and then written back), written whole, and kept as named copies.
#pragma once

#include "logger.h"
#include "serializationcontroller.h"

#include <QList>
#include <QString>

// Derived provides FileName, RepairedText, entries() (the two entries in file order),
// applyList(list, &repaired) (false: nothing usable) and getDefaults() (applies and writes).
template <typename Derived, typename Entry> class ChannelPairSetup
{
public:
    // True when the file was readable; a repaired list is written back and logged. A
    // missing, empty or unreadable file gives the defaults.
    bool readSetup()
    {
        QList<Entry> list;
        bool repaired = false;
        if (!SerializationController::Deserialize(list, QLatin1String(Derived::FileName),
                                                  QLatin1String(SerializationController::SetupDirectory),
                                                  true) ||
            !self().applyList(list, &repaired)) {
            self().getDefaults();
            return false;
        }
        if (repaired) {
            Logger::instance()->append(QLatin1String(Derived::RepairedText), LOG_WARNING);
            writeSetup();
        }
        return true;
    }

    bool writeSetup() const
    {
        return SerializationController::Serialize(self().entries(), QLatin1String(Derived::FileName),
                                                  QLatin1String(SerializationController::SetupDirectory),
                                                  true);
    }

    bool saveToFile(const QString& suffix) const
    {
        return SerializationController::Serialize(
            self().entries(), QLatin1String(Derived::FileName) + suffix,
            QLatin1String(SerializationController::SavedConfigsDirectory), true);
    }

    // Loads a named copy into the live values (not written back); false leaves them as they were.
    bool loadFromFile(const QString& suffix)
    {
        QList<Entry> list;
        bool repaired = false;
        return SerializationController::Deserialize(
                   list, QLatin1String(Derived::FileName) + suffix,
                   QLatin1String(SerializationController::SavedConfigsDirectory), true) &&
               self().applyList(list, &repaired);
    }

protected:
    ChannelPairSetup() = default;
    ~ChannelPairSetup() = default;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};
