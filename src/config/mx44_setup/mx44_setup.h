// Owner of the main unit's identity ("mx44_setup"): its network address, system function
// identifiers, transmission group, name and serial number. The local identifier and the
// unit name are handed on at once to the sentence identity and to the service log.
#pragma once

#include "mx44_setup_s.h"
#include "setupowner.h"

#include <optional>

class IP_handler;

// Lives in the main thread as a member of the system setup (as does the interface handler).
class MX44_Setup : public SetupOwner<MX44_Setup_S>
{
public:
    static constexpr const char* FileName = "mx44_setup";
    // Given to changeIpAddress: the address stored in the record.
    static constexpr const char* UseExisting = "UseExisting";
    static constexpr quint32 SerialNumberWhenZero = 99999;
    static constexpr const char* SoftwareVersion = "1.0.14.5";

    // Command 10, the unit's identity and address: 16 values, or 15 whose software version has
    // three parts. The numbers become texts (address, identifiers, revision), so only the
    // serial number is a plain property; the rest is put together by decodeSetupCommand and
    // taken apart by setupCommandParameters. Octets 0-255 (and the address a usable host
    // address on the interface's subnet), local number 1-9999, group index 0-7, alert identity
    // letters A-Z and number 0-9999, serial 1-99999999 (0 means none), hardware revision a
    // letter and one digit, so that it is sent back as the same two values. The software
    // version is the display's copy of ours: present, not used.
    static constexpr int SetupCommandLength = 16;
    static constexpr int SetupCommandShortLength = 15;
    static constexpr int PosGroup = 5;
    static constexpr CommandField SetupCommand[] = {
        commandNumber(0, nullptr, 0, 255),    commandNumber(1, nullptr, 0, 255),
        commandNumber(2, nullptr, 0, 255),    commandNumber(3, nullptr, 0, 255),
        commandNumber(4, nullptr, 1, 9999),   commandNumber(PosGroup, nullptr, 0, 7),
        commandNumber(6, nullptr, 'A', 'Z'),  commandNumber(7, nullptr, 'A', 'Z'),
        commandNumber(8, nullptr, 0, 9999),   commandNumber(9, "serialNumber", 1, 99999999),
        commandNumber(10, nullptr, 0, 99999), commandNumber(11, nullptr, 0, 99999),
        commandNumber(12, nullptr, 0, 99999), commandNumber(13, nullptr, 0, 99999),
        commandNumber(14, nullptr, 'A', 'Z'), commandNumber(15, nullptr, 0, 9),
    };
    static constexpr CommandField SetupCommandShort[] = {
        commandNumber(0, nullptr, 0, 255),    commandNumber(1, nullptr, 0, 255),
        commandNumber(2, nullptr, 0, 255),    commandNumber(3, nullptr, 0, 255),
        commandNumber(4, nullptr, 1, 9999),   commandNumber(PosGroup, nullptr, 0, 7),
        commandNumber(6, nullptr, 'A', 'Z'),  commandNumber(7, nullptr, 'A', 'Z'),
        commandNumber(8, nullptr, 0, 9999),   commandNumber(9, "serialNumber", 1, 99999999),
        commandNumber(10, nullptr, 0, 99999), commandNumber(11, nullptr, 0, 99999),
        commandNumber(12, nullptr, 0, 99999), commandNumber(13, nullptr, 'A', 'Z'),
        commandNumber(14, nullptr, 0, 9),
    };
    // Hardware revision numbers sent when the stored revision is not a letter and a digit.
    static constexpr int UnknownRevision = 63;

    // What a command 10 asks the record to hold.
    struct SetupCommandValues
    {
        QString ipAddress;
        QString localID;
        QString group;
        QString alarmID;
        quint32 serialNumber = 0;
        QString hwVersion;
    };
    // The values of a command 10 (either length); the fault is set, and nothing returned, when
    // one of them cannot be used. The local identifier keeps the stored talker.
    std::optional<SetupCommandValues> decodeSetupCommand(const QList<int>& parameters, QString* fault) const;
    // The record as command 10 (16 values).
    QList<int> setupCommandParameters() const;
    // Empty when the interface can take the address; otherwise why not (unspecified,
    // loopback, multicast, broadcast, the subnet's own network or broadcast address, or a
    // netmask with holes on the interface).
    QString addressFault(const QString& address) const;

    // Reads the file (defaults at first start), then takes the address configured on the
    // interface. ipHandler: where the address is read from and changed; the process's
    // handler when null.
    explicit MX44_Setup(IP_handler* ipHandler = nullptr);

    QString getIpAddress() const { return m_record.getIpAddress(); }
    QString getLocalID() const { return m_record.getLocalID(); }
    QString getGroup() const { return m_record.getGroup(); }
    QString getAlarmID() const { return m_record.getAlarmID(); }
    QString getUnitName() const { return m_record.getUnitName(); }
    quint32 getSerialNumber() const { return m_record.getSerialNumber(); }
    QString getHwVersion() const { return m_record.getHwVersion(); }
    QString getRemoteDDC() const { return m_record.getRemoteDDC(); }
    bool getLowSpeedGPS_Correction() const { return m_record.getLowSpeedGPS_Correction(); }
    bool getFirstRunLowSpeedGps() const { return m_record.getFirstRunLowSpeedGps(); }
    bool getUpdateModeOn() const { return m_record.getUpdateModeOn(); }

    // Each setter checks, stores and writes at once; false when the value is refused
    // (record unchanged, logged) or could not be saved. Addresses are four octets 0-255
    // (stored without leading zeros), identifiers two capital letters and four digits
    // (a shorter number is padded: "VD7" is stored as "VD0007"), the group one of the
    // transmission groups, the unit name a plain file name and sentence field, the hardware
    // revision and the dimming setting short sentence texts.
    // The address is only stored: changeIpAddress gives it to the interface.
    bool setIpAddress(const QString& value);
    // Remembers the identifier it replaces (getOldLocalId).
    bool setLocalID(const QString& value);
    bool setGroup(const QString& value);
    bool setAlarmID(const QString& value);
    bool setUnitName(const QString& value);
    bool setSerialNumber(quint32 value);
    bool setHwVersion(const QString& value);
    bool setRemoteDDC(const QString& value);
    bool setLowSpeedGPS_Correction(bool value);
    bool setFirstRunLowSpeedGps(bool value);
    bool setUpdateModeOn(bool value);

    // The main-unit setup command's values: all checked first, then all stored (received
    // flag set, one write) or none. The address is only stored, as by setIpAddress.
    bool setMx44(const QString& ipAddress, const QString& localID, const QString& group,
                 const QString& alarmID, quint32 serialNumber, const QString& hwVersion);
    bool setMx44(const SetupCommandValues& values);
    // The network configuration sentence's values: all stored or none (no received flag).
    bool setConnectionInfo(const QString& ipAddress, const QString& localID, const QString& unitName,
                           const QString& group);
    // The names command (IDM 10): the unit name alone, or with the dimming setting and the
    // low-speed GPS correction; all checked, then all stored or none.
    bool setUnitNames(const QString& unitName, const std::optional<QString>& remoteDDC,
                      std::optional<bool> lowSpeedGpsCorrection);

    // Gives the unit's interface the address (or, for "UseExisting", the record's address)
    // with its default gateway and saves the network configuration, when it differs from the
    // interface's current address. A malformed address is refused before it reaches the
    // network configuration. True when the interface holds the address afterwards.
    bool changeIpAddress(const QString& text);

    QString getOldLocalId() const { return m_oldLocalId; }
    QString getSoftwareVersion() const { return m_softwareVersion; }
    QString getSystemType() const { return m_systemType; }

    // Level 0 and 1: alert destination, hardware revision, low-speed GPS correction. Level 2
    // and 7 add identifier, group, name, dimming and the first-run marker; level 2 also the
    // address, which the interface then takes. The serial number and the update mode are
    // never reset. False (nothing changed) for a level that does not exist.
    bool getDefaults(int level);
    // What a reset of that level does to this record (the same as getDefaults).
    bool resetToDefault(int level);

protected:
    void applyReadFailureDefaults() override;
    bool applyStartRules() override;
    void publish() override;

private:
    IP_handler* ipHandler() const;

    IP_handler* const m_ipHandler;
    QString m_oldLocalId;
    const QString m_softwareVersion = QString::fromLatin1(SoftwareVersion);
    const QString m_systemType = QStringLiteral("MX_44");
};
