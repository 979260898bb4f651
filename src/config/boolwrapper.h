// A lone bool stored through the same record mechanism as the setup records: one property
// "value", so its file reads { "value" : ... }.
#pragma once

#include "setuprecord.h"

#include <QObject>

// A value object; used on the thread that owns it.
class BoolWrapper : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(bool value READ getValue WRITE setValue)

public:
    explicit BoolWrapper(bool value = false, QObject* parent = nullptr);

    bool getValue() const;
    void setValue(bool value);

private:
    bool m_value;
};
