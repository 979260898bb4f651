// The display-unit settings that the main unit keeps and exchanges with displays, as stored
// in "vp_k_200_setup". The property names are the file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value object; used on the thread of its owner (the main thread).
class VP_K_200_Setup_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(int screenOrientation READ getScreenOrientation WRITE setScreenOrientation)
    Q_PROPERTY(int systemType READ getSystemType WRITE setSystemType)
    Q_PROPERTY(QString ipAddress READ getIpAddress WRITE setIpAddress)
    Q_PROPERTY(QString localID READ getLocalID WRITE setLocalID)
    Q_PROPERTY(QString pairedID READ getPairedID WRITE setPairedID)
    Q_PROPERTY(QString group READ getGroup WRITE setGroup)
    Q_PROPERTY(QString remoteDimmDdc READ getRemoteDimmDdc WRITE setRemoteDimmDdc)
    Q_PROPERTY(int seccondSystemType READ getSeccondSystemType WRITE setSeccondSystemType)
    Q_PROPERTY(bool seccondystemMenu READ getSeccondystemMenu WRITE setSeccondystemMenu)
    Q_PROPERTY(int thirdSystemType READ getThirdSystemType WRITE setThirdSystemType)
    Q_PROPERTY(bool thirdSystemMenu READ getThirdSystemMenu WRITE setThirdSystemMenu)
    Q_PROPERTY(QString softwareUpdate READ getSoftwareUpdate WRITE setSoftwareUpdate)
    Q_PROPERTY(int vesselIndex READ getVesselIndex WRITE setVesselIndex)
    Q_PROPERTY(int unitsDepth READ getUnitsDepth WRITE setUnitsDepth)
    Q_PROPERTY(int unitsSpeed READ getUnitsSpeed WRITE setUnitsSpeed)
    Q_PROPERTY(QString unitName READ getUnitName WRITE setUnitName)
    Q_PROPERTY(int serialNumber READ getSerialNumber WRITE setSerialNumber)
    Q_PROPERTY(bool configParallelSystems READ getConfigParallelSystems WRITE setConfigParallelSystems)
    Q_PROPERTY(bool systemInStandby READ getSystemInStandby WRITE setSystemInStandby)
    Q_PROPERTY(int standbyBrightnessLevel READ getStandbyBrightnessLevel WRITE setStandbyBrightnessLevel)
    Q_PROPERTY(int standbyColorLevel READ getStandbyColorLevel WRITE setStandbyColorLevel)

public:
    // Every field then holds the in-class default written below; nothing is read from the file
    // here.
    VP_K_200_Setup_S() = default;

    // Each getter and setter pair backs the Q_PROPERTY of the same name, so code that reads or
    // writes the record by property name goes through these same accessors. The setters store the
    // value as given, with no range or format check.
    int getScreenOrientation() const { return screenOrientation; }
    void setScreenOrientation(int value) { screenOrientation = value; }
    int getSystemType() const { return systemType; }
    void setSystemType(int value) { systemType = value; }
    // The QString getters return a copy, which Qt's implicit sharing keeps cheap; changing the
    // returned string leaves the record as it is.
    QString getIpAddress() const { return ipAddress; }
    void setIpAddress(const QString& value) { ipAddress = value; }
    QString getLocalID() const { return localID; }
    void setLocalID(const QString& value) { localID = value; }
    QString getPairedID() const { return pairedID; }
    void setPairedID(const QString& value) { pairedID = value; }
    QString getGroup() const { return group; }
    void setGroup(const QString& value) { group = value; }
    QString getRemoteDimmDdc() const { return remoteDimmDdc; }
    void setRemoteDimmDdc(const QString& value) { remoteDimmDdc = value; }
    // Second and third system types are plain ints, not checked against any list of known types.
    int getSeccondSystemType() const { return seccondSystemType; }
    void setSeccondSystemType(int value) { seccondSystemType = value; }
    // The property name seccondystemMenu is also the file key, so renaming it here or in the
    // Q_PROPERTY line changes the key under which the value is stored.
    bool getSeccondystemMenu() const { return seccondystemMenu; }
    void setSeccondystemMenu(bool value) { seccondystemMenu = value; }
    int getThirdSystemType() const { return thirdSystemType; }
    void setThirdSystemType(int value) { thirdSystemType = value; }
    bool getThirdSystemMenu() const { return thirdSystemMenu; }
    void setThirdSystemMenu(bool value) { thirdSystemMenu = value; }
    QString getSoftwareUpdate() const { return softwareUpdate; }
    void setSoftwareUpdate(const QString& value) { softwareUpdate = value; }
    int getVesselIndex() const { return vesselIndex; }
    void setVesselIndex(int value) { vesselIndex = value; }
    int getUnitsDepth() const { return unitsDepth; }
    void setUnitsDepth(int value) { unitsDepth = value; }
    int getUnitsSpeed() const { return unitsSpeed; }
    void setUnitsSpeed(int value) { unitsSpeed = value; }
    QString getUnitName() const { return unitName; }
    void setUnitName(const QString& value) { unitName = value; }
    // Held as an int, so a serial number that does not fit in int cannot be stored.
    int getSerialNumber() const { return serialNumber; }
    void setSerialNumber(int value) { serialNumber = value; }
    bool getConfigParallelSystems() const { return configParallelSystems; }
    void setConfigParallelSystems(bool value) { configParallelSystems = value; }
    bool getSystemInStandby() const { return systemInStandby; }
    void setSystemInStandby(bool value) { systemInStandby = value; }
    // Both standby levels are plain ints; any limit on them is up to the caller.
    int getStandbyBrightnessLevel() const { return standbyBrightnessLevel; }
    void setStandbyBrightnessLevel(int value) { standbyBrightnessLevel = value; }
    int getStandbyColorLevel() const { return standbyColorLevel; }
    void setStandbyColorLevel(int value) { standbyColorLevel = value; }
    // Kept in memory only: the file has no key for it.
    bool getUpdateModeOn() const { return updateModeOn; }
    // Unlike every other setting, this one has no Q_PROPERTY, so code that goes through the
    // record's properties by name cannot reach it.
    void setUpdateModeOn(bool value) { updateModeOn = value; }

private:
    // Values before the file is read; the defaults differ in the vessel index (3), and the
    // serial number 0 is replaced after reading.
    int screenOrientation = 1;
    int systemType = 1;
    // The address and the IDs are kept as text exactly as given; nothing checks their format.
    QString ipAddress = QStringLiteral("172.16.1.102");
    QString localID = QStringLiteral("II0102");
    QString pairedID = QStringLiteral("VD0101");
    QString group = QStringLiteral("NAVD");
    QString remoteDimmDdc = QStringLiteral("RX");
    // The second and third system slots start with type 0 and their menus off.
    int seccondSystemType = 0;
    bool seccondystemMenu = false;
    int thirdSystemType = 0;
    bool thirdSystemMenu = false;
    // A text value that stays as it is until something calls the setter.
    QString softwareUpdate = QStringLiteral("Not available.");
    int vesselIndex = 2;
    int unitsDepth = 0;
    int unitsSpeed = 0;
    QString unitName = QStringLiteral("Display");
    int serialNumber = 0;
    bool configParallelSystems = false;
    bool systemInStandby = false;
    int standbyBrightnessLevel = 2;
    int standbyColorLevel = 255;
    // Starts false in each new record; apart from the setter, only copying or assignment changes
    // it.
    bool updateModeOn = false;
};
