/*
 * Holds one process-wide RV2 in a function-local static; resetting overwrites it with defaults.
 */
#include "rv2.h"

namespace {
RV2& instanceStorage()
{
    static RV2 instance;
    return instance;
}
} // namespace

RV2* RV2::getInstance()
{
    return &instanceStorage();
}

void RV2::resetInstance()
{
    instanceStorage() = RV2();
}
