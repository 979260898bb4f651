#include "sing_ch_sing_msg_s.h"

Sing_Ch_Sing_Msg_S::Sing_Ch_Sing_Msg_S(const QString& type, bool enabled_, bool allowed_)
    : msgType(type), enabled(enabled_), allowed(allowed_)
{}

Sing_Ch_Sing_Msg_S::Sing_Ch_Sing_Msg_S(const Sing_Ch_Sing_Msg_S& other)
    : QObject(nullptr), msgType(other.msgType), enabled(other.enabled), allowed(other.allowed)
{}

Sing_Ch_Sing_Msg_S& Sing_Ch_Sing_Msg_S::operator=(const Sing_Ch_Sing_Msg_S& other)
{
    msgType = other.msgType;
    enabled = other.enabled;
    allowed = other.allowed;
    return *this;
}
