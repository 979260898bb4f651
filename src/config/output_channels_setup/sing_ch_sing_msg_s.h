// One sentence type on one output channel: whether it is sent and whether a display may
// switch it. A channel's file is the list of these, one per configurable type.
#pragma once

#include "setuprecord.h"

#include <QObject>
#include <QString>

// A value record; used on the thread that owns it (the main thread).
class Sing_Ch_Sing_Msg_S : public SetupRecord
{
    Q_OBJECT
    Q_PROPERTY(QString msgType READ getMsgType WRITE setMsgType)
    Q_PROPERTY(bool enabled READ getEnabled WRITE setEnabled)
    Q_PROPERTY(bool allowed READ getAllowed WRITE setAllowed)

public:
    Sing_Ch_Sing_Msg_S() = default;
    Sing_Ch_Sing_Msg_S(const QString& type, bool enabled, bool allowed);

    QString getMsgType() const { return msgType; }
    void setMsgType(const QString& type) { msgType = type; }
    bool getEnabled() const { return enabled; }
    void setEnabled(bool flag) { enabled = flag; }
    bool getAllowed() const { return allowed; }
    void setAllowed(bool flag) { allowed = flag; }

private:
    QString msgType;
    bool enabled = false;
    bool allowed = false;
};
