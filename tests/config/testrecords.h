// Small records for the storage tests, declared with their properties out of order so that
// the written key order shows the sorting.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

class TestRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float d READ getD WRITE setD)
    Q_PROPERTY(bool b READ getB WRITE setB)
    Q_PROPERTY(QString c READ getC WRITE setC)
    Q_PROPERTY(int a READ getA WRITE setA)

public:
    TestRecord() = default;
    TestRecord(int a, bool b, const QString& c, float d) : m_a(a), m_b(b), m_c(c), m_d(d) {}
    TestRecord(const TestRecord& other) : QObject(nullptr) { *this = other; }
    TestRecord& operator=(const TestRecord& other)
    {
        m_a = other.m_a;
        m_b = other.m_b;
        m_c = other.m_c;
        m_d = other.m_d;
        return *this;
    }
    bool sameValues(const TestRecord& other) const
    {
        return m_a == other.m_a && m_b == other.m_b && m_c == other.m_c && m_d == other.m_d;
    }

    int getA() const { return m_a; }
    void setA(int v) { m_a = v; }
    bool getB() const { return m_b; }
    void setB(bool v) { m_b = v; }
    QString getC() const { return m_c; }
    void setC(const QString& v) { m_c = v; }
    float getD() const { return m_d; }
    void setD(float v) { m_d = v; }

private:
    int m_a = -7;
    bool m_b = false;
    QString m_c = QStringLiteral("constructor");
    float m_d = -7.5f;
};

// Every type a setup record uses, with names whose byte order differs from a
// case-insensitive order, and one property that is not stored.
class TypesRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quint32 serialNumber READ getSerialNumber WRITE setSerialNumber)
    Q_PROPERTY(uint count READ getCount WRITE setCount)
    Q_PROPERTY(double Precise READ getPrecise WRITE setPrecise)
    Q_PROPERTY(int Zone READ getZone WRITE setZone)
    Q_PROPERTY(bool updateModeOn READ getUpdateModeOn WRITE setUpdateModeOn STORED false)

public:
    quint32 getSerialNumber() const { return m_serial; }
    void setSerialNumber(quint32 v) { m_serial = v; }
    uint getCount() const { return m_count; }
    void setCount(uint v) { m_count = v; }
    double getPrecise() const { return m_precise; }
    void setPrecise(double v) { m_precise = v; }
    int getZone() const { return m_zone; }
    void setZone(int v) { m_zone = v; }
    bool getUpdateModeOn() const { return m_update; }
    void setUpdateModeOn(bool v) { m_update = v; }

private:
    quint32 m_serial = 99999;
    uint m_count = 3;
    double m_precise = 0.1;
    int m_zone = -2;
    bool m_update = true;
};

// A property type that has no JSON form here.
class PointRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int a READ getA WRITE setA)
    Q_PROPERTY(QPointF where READ getWhere WRITE setWhere)

public:
    int getA() const { return 1; }
    void setA(int) {}
    QPointF getWhere() const { return QPointF(1, 2); }
    void setWhere(const QPointF&) {}
};
