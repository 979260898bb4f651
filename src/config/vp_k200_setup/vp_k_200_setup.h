// Owner of the display-unit settings ("vp_k_200_setup") that the main unit keeps for and
// exchanges with the displays. The display's own identifier and the identifier of its paired
// main unit are handed on at once to the sentence identity.
#pragma once

#include "setupowner.h"
#include "vp_k_200_setup_s.h"

// Lives in the main thread as a member of the system setup.
class VP_K_200_Setup : public SetupOwner<VP_K_200_Setup_S>
{
public:
    static constexpr const char* FileName = "vp_k_200_setup";
    static constexpr int SerialNumberWhenZero = 99999;
    // setVpK200 leaves standby with these levels.
    static constexpr int StandbyBrightnessLevel = 2;
    static constexpr int StandbyColorLevel = 255;

    // Reads the file (defaults at first start).
    VP_K_200_Setup();

    int getScreenOrientation() const { return m_record.getScreenOrientation(); }
    int getSystemType() const { return m_record.getSystemType(); }
    QString getIpAddress() const { return m_record.getIpAddress(); }
    QString getLocalID() const { return m_record.getLocalID(); }
    QString getPairedID() const { return m_record.getPairedID(); }
    QString getGroup() const { return m_record.getGroup(); }
    QString getRemoteDimmDdc() const { return m_record.getRemoteDimmDdc(); }
    int getSeccondSystemType() const { return m_record.getSeccondSystemType(); }
    bool getSeccondystemMenu() const { return m_record.getSeccondystemMenu(); }
    int getThirdSystemType() const { return m_record.getThirdSystemType(); }
    bool getThirdSystemMenu() const { return m_record.getThirdSystemMenu(); }
    QString getSoftwareUpdate() const { return m_record.getSoftwareUpdate(); }
    int getVesselIndex() const { return m_record.getVesselIndex(); }
    int getUnitsDepth() const { return m_record.getUnitsDepth(); }
    int getUnitsSpeed() const { return m_record.getUnitsSpeed(); }
    QString getUnitName() const { return m_record.getUnitName(); }
    int getSerialNumber() const { return m_record.getSerialNumber(); }
    bool getConfigParallelSystems() const { return m_record.getConfigParallelSystems(); }
    bool getSystemInStandby() const { return m_record.getSystemInStandby(); }
    int getStandbyBrightnessLevel() const { return m_record.getStandbyBrightnessLevel(); }
    int getStandbyColorLevel() const { return m_record.getStandbyColorLevel(); }
    bool getUpdateModeOn() const { return m_record.getUpdateModeOn(); }

    // Each setter checks, stores and writes at once; false when the value is refused
    // (record unchanged, logged) or could not be saved. The address is four octets 0-255,
    // identifiers two capital letters and four digits (a shorter number is padded), the
    // group one of the transmission groups, the unit name a plain file name and sentence
    // field, the other texts sentence texts, the units 0 to 2, the serial number not below
    // zero; no number may be the missing-value marker.
    bool setScreenOrientation(int value);
    bool setSystemType(int value);
    bool setIpAddress(const QString& value);
    bool setLocalID(const QString& value);
    bool setPairedID(const QString& value);
    bool setGroup(const QString& value);
    bool setRemoteDimmDdc(const QString& value);
    bool setSeccondSystemType(int value);
    bool setSeccondystemMenu(bool value);
    bool setThirdSystemType(int value);
    bool setThirdSystemMenu(bool value);
    bool setSoftwareUpdate(const QString& value);
    bool setVesselIndex(int value);
    bool setUnitsDepth(int value);
    bool setUnitsSpeed(int value);
    bool setUnitName(const QString& value);
    bool setSerialNumber(int value);
    bool setConfigParallelSystems(bool value);
    bool setSystemInStandby(bool value);
    bool setStandbyBrightnessLevel(int value);
    bool setStandbyColorLevel(int value);
    // Not stored in the file.
    void setUpdateModeOn(bool value) { m_record.setUpdateModeOn(value); }

    // "m", "ftm", "ft" for the depth unit 0, 1, 2; "kn", "mps", "miph" for the speed unit.
    QString getUnitsDepthString() const;
    QString getUnitsSpeedString() const;

    // The display setup's values: all checked first, then all stored together with standby
    // off, brightness 2 and colour 255 (received flag set, one write), or none.
    bool setVpK200(int screenOrientation, int systemType, const QString& ipAddress, const QString& localID,
                   const QString& pairedID, const QString& group, const QString& remoteDimmDdc,
                   int seccondSystemType, bool seccondystemMenu, int thirdSystemType, bool thirdSystemMenu,
                   const QString& softwareUpdate, int vesselIndex, int unitsDepth, int unitsSpeed);

    // Every level resets the display settings; 2 adds the address, 2 and 7 the identifiers
    // and the group. Serial number and standby levels are never reset. False (nothing
    // changed) for a level that does not exist.
    bool getDefaults(int level);
    // What a reset of that level does to this record: the reset command leaves the display
    // record alone; 7 (first start) applies its defaults.
    bool resetToDefault(int level);

protected:
    void applyReadFailureDefaults() override;
    bool applyStartRules() override;
    void publish() override;
};
