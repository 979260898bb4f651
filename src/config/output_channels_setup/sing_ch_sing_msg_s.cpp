/*
 * Constructs the record for one sentence type with both of its flags.
 */
#include "sing_ch_sing_msg_s.h"

Sing_Ch_Sing_Msg_S::Sing_Ch_Sing_Msg_S(const QString& type, bool enabled_, bool allowed_)
    : msgType(type), enabled(enabled_), allowed(allowed_)
{}
