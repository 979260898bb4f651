// Reports errors found in received network datagrams (error identifiers 71, 72, 73 and 75)
// to whoever counts them; the program connects sigError to the error counter. Lives in the
// main thread.
#pragma once

#include <QObject>

class UdpErrorCounter : public QObject
{
    Q_OBJECT
public:
    explicit UdpErrorCounter(QObject* parent = nullptr) : QObject(parent) {}

    void emitSigError(int type) { emit sigError(type); }

signals:
    void sigError(int type);
};
