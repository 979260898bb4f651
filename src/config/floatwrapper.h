// A lone float stored through the same record mechanism as the setup records: one property
// "value", so its file reads { "value" : ... }.
#pragma once

#include <QObject>

// A value object; used on the thread that owns it.
class FloatWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float value READ getValue WRITE setValue)

public:
    explicit FloatWrapper(float value = 0.0f, QObject* parent = nullptr);
    // Copies carry the value only: no parent, no object name.
    FloatWrapper(const FloatWrapper& other);
    FloatWrapper& operator=(const FloatWrapper& other);

    float getValue() const;
    void setValue(float value);

private:
    float m_value;
};
