/*
 * Picks the link: an installed one if set, otherwise a function-local SpiLinkLinux built on first
 * use.
 */
#include "spilink.h"

#include "spilink_linux.h"

#include <atomic>

namespace {
std::atomic<SpiLink*> installed{nullptr};
}

SpiLink* SpiLink::instance()
{
    static SpiLinkLinux board;
    SpiLink* link = installed.load();
    return link ? link : &board;
}

void SpiLink::setInstance(SpiLink* link)
{
    installed.store(link);
}
