// One auxiliary pin of the junction box as stored in "mx44_aux_setup" (one element of the
// file's array). The property names are the file's keys.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value object; used on the thread of its owner (the main thread).
class MX44_Aux_Setup_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(QString auxName READ getAuxName WRITE setAuxName)
    Q_PROPERTY(QString functionName READ getFunctionName WRITE setFunctionName)
    Q_PROPERTY(QString pinName READ getPinName WRITE setPinName)
    Q_PROPERTY(int pinNumber READ getPinNumber WRITE setPinNumber)
    Q_PROPERTY(int auxDirection READ getAuxDirection WRITE setAuxDirection)

public:
    MX44_Aux_Setup_S() = default;

    QString getAuxName() const { return auxName; }
    void setAuxName(const QString& value) { auxName = value; }
    QString getFunctionName() const { return functionName; }
    void setFunctionName(const QString& value) { functionName = value; }
    QString getPinName() const { return pinName; }
    void setPinName(const QString& value) { pinName = value; }
    int getPinNumber() const { return pinNumber; }
    void setPinNumber(int value) { pinNumber = value; }
    int getAuxDirection() const { return auxDirection; }
    void setAuxDirection(int value) { auxDirection = value; }

private:
    // An element read from a file starts empty; the default table fills the pins.
    QString auxName = QString();
    QString functionName = QString();
    QString pinName = QString();
    int pinNumber = 0;
    int auxDirection = 0;
};
