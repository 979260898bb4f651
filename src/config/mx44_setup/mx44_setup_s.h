// The identity of this main unit as stored in "mx44_setup". The property names are the
// file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value object; used on the thread of its owner (the main thread).
class MX44_Setup_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(QString ipAddress READ getIpAddress WRITE setIpAddress)
    Q_PROPERTY(QString localID READ getLocalID WRITE setLocalID)
    Q_PROPERTY(QString group READ getGroup WRITE setGroup)
    Q_PROPERTY(QString alarmID READ getAlarmID WRITE setAlarmID)
    Q_PROPERTY(QString unitName READ getUnitName WRITE setUnitName)
    Q_PROPERTY(quint32 serialNumber READ getSerialNumber WRITE setSerialNumber)
    Q_PROPERTY(QString hwVersion READ getHwVersion WRITE setHwVersion)
    Q_PROPERTY(QString remoteDDC READ getRemoteDDC WRITE setRemoteDDC)
    Q_PROPERTY(bool lowSpeedGPS_Correction READ getLowSpeedGPS_Correction WRITE setLowSpeedGPS_Correction)
    Q_PROPERTY(bool firstRunLowSpeedGps READ getFirstRunLowSpeedGps WRITE setFirstRunLowSpeedGps)
    Q_PROPERTY(bool updateModeOn READ getUpdateModeOn WRITE setUpdateModeOn)

public:
    // Default construction gives the level-2 values below; getDefaults builds one to read its
    // defaults from.
    MX44_Setup_S() = default;

    QString getIpAddress() const { return ipAddress; }
    void setIpAddress(const QString& value) { ipAddress = value; }
    QString getLocalID() const { return localID; }
    void setLocalID(const QString& value) { localID = value; }
    QString getGroup() const { return group; }
    void setGroup(const QString& value) { group = value; }
    QString getAlarmID() const { return alarmID; }
    void setAlarmID(const QString& value) { alarmID = value; }
    QString getUnitName() const { return unitName; }
    void setUnitName(const QString& value) { unitName = value; }
    // quint32 holds the command's serial range of up to 99999999.
    quint32 getSerialNumber() const { return serialNumber; }
    void setSerialNumber(quint32 value) { serialNumber = value; }
    QString getHwVersion() const { return hwVersion; }
    void setHwVersion(const QString& value) { hwVersion = value; }
    QString getRemoteDDC() const { return remoteDDC; }
    void setRemoteDDC(const QString& value) { remoteDDC = value; }
    bool getLowSpeedGPS_Correction() const { return lowSpeedGPS_Correction; }
    void setLowSpeedGPS_Correction(bool value) { lowSpeedGPS_Correction = value; }
    // One-shot marker: the owner's start rules clear it and switch the low-speed correction on.
    bool getFirstRunLowSpeedGps() const { return firstRunLowSpeedGps; }
    void setFirstRunLowSpeedGps(bool value) { firstRunLowSpeedGps = value; }
    bool getUpdateModeOn() const { return updateModeOn; }
    void setUpdateModeOn(bool value) { updateModeOn = value; }

private:
    // Level-2 defaults; the serial number 0 is replaced after reading.
    QString ipAddress = QStringLiteral("172.16.1.101");
    // Two letters and four digits, the form that the identifier checks produce.
    QString localID = QStringLiteral("VD0101");
    QString group = QStringLiteral("NAVD");
    QString alarmID = QStringLiteral("AS0101");
    QString unitName = QStringLiteral("Main Unit");
    // 0 means none; the start rules replace it with 99999.
    quint32 serialNumber = 0;
    // A letter and one digit, so command 10 sends it as the letter code 66 and the digit 1 rather
    // than the unknown revision 63.
    QString hwVersion = QStringLiteral("B1");
    QString remoteDDC = QStringLiteral("OFF");
    bool lowSpeedGPS_Correction = true;
    // True, so the first start after the file is created switches the correction on and then
    // clears this flag.
    bool firstRunLowSpeedGps = true;
    // getDefaults leaves this as it is at every level.
    bool updateModeOn = false;
};
