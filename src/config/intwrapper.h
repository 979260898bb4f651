// A lone int stored through the same record mechanism as the setup records: one property
// "value", so its file reads { "value" : ... }.
#pragma once

#include "setuprecord.h"

#include <QObject>

// A value object; used on the thread that owns it.
class IntWrapper : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(int value READ getValue WRITE setValue)

public:
    explicit IntWrapper(int value = 0, QObject* parent = nullptr);

    int getValue() const;
    void setValue(int value);

private:
    int m_value;
};
