// A lone float stored through the same record mechanism as the setup records: one property
// "value", so its file reads { "value" : ... }.
#pragma once

#include "setuprecord.h"

#include <QObject>

// A value object; used on the thread that owns it.
class FloatWrapper : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(float value READ getValue WRITE setValue)

public:
    explicit FloatWrapper(float value = 0.0f, QObject* parent = nullptr);

    float getValue() const;
    void setValue(float value);

private:
    float m_value;
};
