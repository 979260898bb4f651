// Interfaces as the operating system reports them (the board).
#pragma once

#include "netinterfacesource.h"

// Stateless; called from the main thread.
class QtNetInterfaceSource : public NetInterfaceSource
{
public:
    std::optional<NetInterfaceInfo> findInterface(const QString& name) const override;
};
