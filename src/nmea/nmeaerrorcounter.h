// Reports rejected received sentences by error-log type (74 too long, 76 any other fault).
#pragma once

#include <QObject>

class NmeaErrorCounter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void emitSigError(int errorType);

signals:
    void sigError(int errorType);
};
