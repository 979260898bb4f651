// The one-line JSON text of the setup files. The USB import merges these files as text, so
// the layout is fixed to the byte:
//
//   { "averagingTime" : 20, "outputParams" : "SOG only", "useTwoDecimals" : true }
//   [ { "a" : 1 }, { "a" : 2 } ]
//
// An object is "{", a blank, the pairs joined by ", " (each pair: quoted key, " : ", value),
// a blank and "}"; an array the same with "[" and "]". The rule applies unchanged to empty
// containers, which are therefore "{  }" and "[  ]" (two blanks). Keys appear in ascending
// byte order. Floats are written as the shortest text that reads back to the same float
// (0.1f is 0.1, 22.0f is 22); text is escaped so that the file is plain ASCII on one line.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>

// Stateless; any thread (records are read on the caller's thread).
class JsonLayoutWriter
{
public:
    // A record's stored, readable properties except "objectName". Empty when a property has
    // a type without a JSON form here (int, uint, qint64, quint64, float, double, bool,
    // QString and enums have one); the property's name is then put in *unsupported.
    static std::optional<QByteArray> record(const QObject& record, QString* unsupported = nullptr);
    static std::optional<QByteArray> list(const QList<const QObject*>& records,
                                          QString* unsupported = nullptr);

    // Joins already written values in the fixed layout.
    static QByteArray object(const QList<QPair<QByteArray, QByteArray>>& sortedPairs);
    static QByteArray array(const QList<QByteArray>& values);

    static QByteArray string(QStringView text);
    // Non-finite values have no JSON form: they are written as null, which a read skips.
    static QByteArray number(float value);
    static QByteArray number(double value);
};
