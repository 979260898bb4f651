// Base of every stored record: a QObject whose properties are its settings, copied like a
// value. The copy a record class gets from the compiler takes every member, so a field added
// to a record is copied without anyone writing it down; the QObject part stays behind (a copy
// has no parent and no object name, which the storage skips anyway).
#pragma once

#include <QObject>

// A value object; used on the thread of its owner.
class SetupRecord : public QObject
{
public:
    // True when both records are of one class and every property holds the same value, read
    // through the meta-object as the storage reads them.
    static bool sameValues(const QObject& a, const QObject& b);

protected:
    explicit SetupRecord(QObject* parent = nullptr) : QObject(parent) {}
    SetupRecord(const SetupRecord&) : QObject(nullptr) {}
    SetupRecord& operator=(const SetupRecord&) { return *this; }
    ~SetupRecord() override = default;
};
