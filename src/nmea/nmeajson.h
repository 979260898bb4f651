// Sentence objects as JSON: every field of a class's table by its member name, numbers
// that are not available as null. The inspector and the sample tests speak this form.
#pragma once

#include "nmeamessage.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class NmeaJson
{
public:
    static QJsonObject fields(NmeaMessage& message);
    static QJsonValue field(NmeaMessage& message, const NmeaField& field);
    // The compact text of one field: numbers in their shortest form, "null", "true"/"false",
    // lists as "[a,b]".
    static QString fieldText(NmeaMessage& message, const NmeaField& field);
    // Sets a member by name; false with a reason when the name or the value does not fit.
    static bool setField(NmeaMessage& message, const QString& name, const QJsonValue& value, QString* reason);
    static const NmeaField* findField(const NmeaMessage& message, QStringView name);
    // The shortest decimal text that reads back as the same float.
    static QString shortestFloat(float value);
};
