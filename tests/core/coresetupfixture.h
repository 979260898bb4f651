// A system setup on a temporary root, for the core tests that read setup records.
#pragma once

#include "clock.h"
#include "ip_handler.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"
#include "systemconfiguration.h"
#include "systemsetup.h"

#include <gtest/gtest.h>
#include <memory>

class CoreSetupFixture : public ::testing::Test
{
protected:
    // A fixed start time makes every now() stamp in a test the same known value until the test
    // moves the clock.
    static constexpr qint64 START_MS = 1'700'000'000'000;

    CoreSetupFixture()
    {
        Clock::setFixedMs(START_MS);
        // Cleared before the setup is built and again after it is destroyed, so configuration from
        // one test cannot reach the next.
        SystemConfiguration::reset();
        root.write(
            QStringLiteral("/sim/net.json"),
            R"({"eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"}})");
        root.mkdir(QStringLiteral("/etc/network"));
        // The interfaces are read before SystemSetup is built, and the setup gets a raw pointer to
        // the handler owned here.
        ip = std::make_unique<IP_handler>(std::make_unique<SandboxNetInterfaceSource>());
        ip->readIterfaces();
        setup = std::make_unique<SystemSetup>(ip.get());
    }
    ~CoreSetupFixture() override
    {
        // The setup, which holds a raw pointer to ip, is destroyed before the configuration reset,
        // while ip itself lives until the members go.
        setup.reset();
        SystemConfiguration::reset();
        Clock::setFixedMs(-1);
    }
    static quint64 now() { return static_cast<quint64>(Clock::nowMs()); }

    SandboxRoot root;
    std::unique_ptr<IP_handler> ip;
    std::unique_ptr<SystemSetup> setup;
};
