// The board's network configuration: the interfaces file byte for byte, the factory
// defaults, the gateway rule, MAC addresses, and network input that must never reach
// the file in a form that breaks it.
#include "ip_handler.h"
#include "logger.h"
#include "qtnetinterfacesource.h"
#include "rows.h"
#include "sandboxnetinterfacesource.h"
#include "sandboxroot.h"

#include <sys/stat.h>

namespace {
// Every interfaces file starts with these bytes; when no interface is usable, they are all that
// gets written.
const QByteArray Head = "#Tervane\n\nauto lo\niface lo inet loopback\n\n\n";
// The trailing blanks after "auto eth0" and "inet static" are part of the expected bytes, since
// the file is compared byte for byte.
const QByteArray Eth0 = "auto eth0 \niface eth0 inet static \naddress 172.16.5.20\nnetmask 255.255.255.0\n"
                        "gateway 172.16.5.1\nhwaddress ether 00:1E:C0:12:34:56\n\n\n";
// When eth1 is alone, it carries the gateway, and its hardware address line follows two empty
// lines instead of coming straight after the gateway.
const QByteArray Eth1Alone = "auto eth1 \niface eth1 inet static \naddress 10.1.2.3\nnetmask 255.255.0.0\n"
                             "gateway 10.1.0.1\n\n\nhwaddress ether 00:1E:C0:12:34:57\n\n\n";
// Beside eth0, eth1 gets no gateway line; the gateway stays with eth0.
const QByteArray Eth1BesideEth0 =
    "auto eth1 \niface eth1 inet static \naddress 10.1.2.3\nnetmask 255.255.0.0\n"
    "hwaddress ether 00:1E:C0:12:34:57\n\n\n";
// Recorded once for each successful write of the file.
const QByteArray Restart = "/etc/init.d/S40network restart\n";

const char* const Eth0Json =
    R"("eth0": {"address": "172.16.5.20", "netmask": "255.255.255.0", "mac": "00:1E:C0:12:34:56"})";
// The dashes in this MAC come back as colons, both in the record and in the written hwaddress
// line.
const char* const Eth1Json =
    R"("eth1": {"address": "10.1.2.3", "netmask": "255.255.0.0", "mac": "00-1E-C0-12-34-57"})";

// Joins JSON member texts into one object: object({Eth0Json, Eth1Json}) gives "{" + Eth0Json +
// ",\n" + Eth1Json + "}", and no entries give "{}".
QByteArray object(std::initializer_list<const char*> entries)
{
    QByteArrayList parts;
    for (const char* e : entries)
        parts << e;
    return "{" + parts.join(",\n") + "}";
}

} // namespace

class IpHandlerTest : public ::testing::Test
{
protected:
    // Each test starts with /etc/network present, since saving needs the folder; one test removes
    // it to check the failure path.
    void SetUp() override { root.mkdir(QStringLiteral("/etc/network")); }

    // A handler that has read the interfaces described by the JSON text.
    std::unique_ptr<IP_handler> boardWith(const QByteArray& json)
    {
        // The JSON at /sim/net.json describes the interfaces the sandbox source reports;
        // readIterfaces then fills eth0_interface and eth1_interface from it.
        root.write(QStringLiteral("/sim/net.json"), json);
        auto handler = std::make_unique<IP_handler>(std::make_unique<SandboxNetInterfaceSource>());
        handler->readIterfaces();
        return handler;
    }
    QByteArray interfacesFile() const { return root.read(QStringLiteral("/etc/network/interfaces")); }

    // Constructed before SetUp runs, so PathResolver already points into the temporary root when
    // the folder is made.
    SandboxRoot root;
};

// ---------------------------------------------------------------------------------------
// The file

struct FileRow
{
    const char* name;
    QByteArray json;
    QByteArray expected;
};

class IpHandlerFile : public IpHandlerTest, public ::testing::WithParamInterface<FileRow>
{
};

// One save must produce the expected bytes, leave the file with mode 0644 and record exactly one
// network restart.
TEST_P(IpHandlerFile, WrittenByteForByteThenNetworkingRestarts)
{
    std::unique_ptr<IP_handler> handler = boardWith(GetParam().json);
    ASSERT_TRUE(handler->saveInterface());
    EXPECT_EQ(interfacesFile(), GetParam().expected);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(IP_handler::interfacesFilePath()).constData(), &status), 0);
    // Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the
    // file-type bits that stat also puts in st_mode.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(root.commands(), Restart);
}

// Interfaces whose address or MAC is missing or malformed are left out rather than written, and
// even an unreadable description still yields a file holding only Head. In the last row, the
// address with a line feed removes eth0 and the lower-case MAC removes eth1.
INSTANTIATE_TEST_SUITE_P(
    Boards, IpHandlerFile,
    ::testing::Values(
        FileRow{"eth0_only", object({Eth0Json}), Head + Eth0},
        FileRow{"eth1_only_carries_the_gateway", object({Eth1Json}), Head + Eth1Alone},
        FileRow{"both_only_eth0_has_a_gateway", object({Eth0Json, Eth1Json}), Head + Eth0 + Eth1BesideEth0},
        FileRow{"eth1_without_ipv4_left_out",
                object({Eth0Json, R"("eth1": {"address": "", "netmask": "", "mac": "00:1E:C0:12:34:57"})"}),
                Head + Eth0},
        FileRow{"no_interfaces", "{}", Head}, FileRow{"unreadable_description", "{\"eth0\": ", Head},
        FileRow{
            "malformed_values_left_out",
            object(
                {R"("eth0": {"address": "1.2.3.4\nauto evil", "netmask": "255.0.0.0", "mac": "00:1E:C0:12:34:56"})",
                 R"("eth1": {"address": "10.1.2.3", "netmask": "255.255.0.0", "mac": "00:1e:c0:12:34:57"})"}),
            Head}),
    rowName<FileRow>);

struct DefaultsRow
{
    const char* name;
    const char* systemType;
    QByteArray expected;
};

class IpHandlerDefaults : public IpHandlerTest, public ::testing::WithParamInterface<DefaultsRow>
{
};

TEST_P(IpHandlerDefaults, FactoryFileThenRestart)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth0Json, Eth1Json}));
    // createDefaultInterfaces writes fixed factory addresses chosen by system type, regardless of
    // what was read, then restarts networking once.
    ASSERT_TRUE(handler->createDefaultInterfaces(QString::fromLatin1(GetParam().systemType)));
    EXPECT_EQ(interfacesFile(), GetParam().expected);
    EXPECT_EQ(root.commands(), Restart);
    // The records keep what the system reported.
    EXPECT_EQ(handler->eth0_interface.getIpAddress(), QStringLiteral("172.16.5.20"));
}

// MX_44 writes both interfaces; any other type, the empty string included, writes only eth1 with
// 172.16.1.99. The eth1 address lines end with a blank, unlike eth0's.
INSTANTIATE_TEST_SUITE_P(
    SystemTypes, IpHandlerDefaults,
    ::testing::Values(
        DefaultsRow{"main_unit_both_interfaces", "MX_44",
                    Head +
                        "auto eth0 \niface eth0 inet static \naddress 172.16.1.98\nnetmask 255.255.255.0\n"
                        "gateway 172.16.1.1\nhwaddress ether 01:02:03:04:05:06\n\n\n"
                        "auto eth1 \niface eth1 inet static \naddress 172.16.2.98 \nnetmask 255.255.255.0\n"
                        "gateway 172.16.2.1\nhwaddress ether 02:03:04:05:06:07\n\n\n"},
        DefaultsRow{"display_unit_eth1_only", "VP_K200",
                    Head +
                        "auto eth1 \niface eth1 inet static \naddress 172.16.1.99 \nnetmask 255.255.255.0\n"
                        "gateway 172.16.1.1\nhwaddress ether 02:03:04:05:06:07\n\n\n"},
        DefaultsRow{"unknown_type_is_a_display_unit", "",
                    Head +
                        "auto eth1 \niface eth1 inet static \naddress 172.16.1.99 \nnetmask 255.255.255.0\n"
                        "gateway 172.16.1.1\nhwaddress ether 02:03:04:05:06:07\n\n\n"}),
    rowName<DefaultsRow>);

TEST_F(IpHandlerTest, WithoutTheFolderNothingIsWrittenOrRestarted)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth0Json}));
    // Removing the folder after reading makes both writers fail: they return false, create no file
    // and record no restart.
    ASSERT_TRUE(QDir(root.path(QStringLiteral("/etc/network"))).removeRecursively());
    EXPECT_FALSE(handler->saveInterface());
    EXPECT_FALSE(handler->createDefaultInterfaces(QStringLiteral("MX_44")));
    EXPECT_FALSE(root.exists(QStringLiteral("/etc/network/interfaces")));
    EXPECT_TRUE(root.commands().isEmpty());
}

TEST_F(IpHandlerTest, ReadingLogsTheEth0NetmaskAndBroadcast)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth0Json, Eth1Json}));
    EXPECT_TRUE(Logger::instance()->bufferedText().contains(
        QStringLiteral("eth0, netmask: 255.255.255.0, broadcast: 172.16.5.255,")));
    EXPECT_FALSE(handler->eth0_interface.isNull());
    EXPECT_EQ(handler->eth0_interface.getHumanReadableName(), QStringLiteral("eth0"));
    EXPECT_EQ(handler->eth1_interface.getMacAddress(), QStringLiteral("00:1E:C0:12:34:57"));
    EXPECT_TRUE(handler->checkConnection());
}

TEST(QtNetInterfaceSource, ReportsOnlyKnownInterfacesWithIpv4)
{
    SandboxRoot root;
    const QtNetInterfaceSource source;
    EXPECT_FALSE(source.findInterface(QStringLiteral("speedlog-no0")).has_value());
    const std::optional<NetInterfaceInfo> lo = source.findInterface(QStringLiteral("lo"));
    ASSERT_TRUE(lo.has_value());
    EXPECT_EQ(lo->address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(lo->netmask, QStringLiteral("255.0.0.0"));
}

// ---------------------------------------------------------------------------------------
// Gateway

struct GatewayRow
{
    const char* name;
    const char* address;
    const char* netmask;
    const char* gateway;
};

class NetInterfaceGateway : public ::testing::TestWithParam<GatewayRow>
{
};

TEST_P(NetInterfaceGateway, FirstThreeOctetsMaskedThenOne)
{
    NetInterface record;
    ASSERT_TRUE(record.setInterface(QStringLiteral("eth0"), QString::fromLatin1(GetParam().address),
                                    QString::fromLatin1(GetParam().netmask), QStringLiteral("9.9.9.9"),
                                    QStringLiteral("00:1E:C0:12:34:56")));
    EXPECT_EQ(record.getDefoultGteway(), QString::fromLatin1(GetParam().gateway));
    EXPECT_EQ(record.getDefGateway(), QString::fromLatin1(GetParam().gateway));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, NetInterfaceGateway,
    ::testing::Values(GatewayRow{"class_c_mask", "172.16.5.20", "255.255.255.0", "172.16.5.1"},
                      GatewayRow{"class_b_mask", "10.1.2.3", "255.255.0.0", "10.1.0.1"},
                      GatewayRow{"class_a_mask", "10.20.30.40", "255.0.0.0", "10.0.0.1"},
                      GatewayRow{"fourth_octet_never_used", "192.168.200.7", "255.255.255.128",
                                 "192.168.200.1"},
                      GatewayRow{"mask_inside_an_octet", "192.168.77.7", "255.255.240.0", "192.168.64.1"}),
    rowName<GatewayRow>);

// A fresh record is null and has an empty gateway; a three-part netmask makes setInterface fail
// and leaves the record null.
TEST(NetInterface, NullUntilSetAndNoGatewayWithoutAnAddress)
{
    NetInterface record;
    EXPECT_TRUE(record.isNull());
    EXPECT_EQ(record.getDefoultGteway(), QString());
    EXPECT_FALSE(record.setInterface(QStringLiteral("eth0"), QStringLiteral("1.2.3.4"),
                                     QStringLiteral("255.255.0"), QString(),
                                     QStringLiteral("00:1E:C0:12:34:56")));
    EXPECT_TRUE(record.isNull());
}

// ---------------------------------------------------------------------------------------
// MAC addresses

struct MacRow
{
    const char* name;
    QString text;
    bool valid;
    const char* stored; // what the record holds afterwards
};

class NetInterfaceMac : public ::testing::TestWithParam<MacRow>
{
};

// macAddressValid and setInterfaceMAC agree on each row. Six upper-case hex pairs separated by
// colons or dashes, found anywhere in the text, are stored with colons and without the text around
// them; otherwise false is returned and the earlier 02:00:00:00:00:01 stays.
TEST_P(NetInterfaceMac, OnlyTheUpperCaseAddressIsStoredWithColons)
{
    EXPECT_EQ(IP_handler::macAddressValid(GetParam().text), GetParam().valid);
    NetInterface record;
    ASSERT_TRUE(record.setInterface(QStringLiteral("eth0"), QStringLiteral("10.0.0.2"),
                                    QStringLiteral("255.0.0.0"), QString(),
                                    QStringLiteral("02:00:00:00:00:01")));
    EXPECT_EQ(record.setInterfaceMAC(GetParam().text), GetParam().valid);
    EXPECT_EQ(record.getMacAddress(), QString::fromLatin1(GetParam().stored));
}

// Lower-case digits, five pairs and unseparated digits are rejected here, although
// changeMacAddress accepts twelve unseparated upper-case digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, NetInterfaceMac,
    ::testing::Values(
        MacRow{"colon_separated", QStringLiteral("00:1E:C0:12:34:56"), true, "00:1E:C0:12:34:56"},
        MacRow{"dash_separated", QStringLiteral("00-1E-C0-12-34-56"), true, "00:1E:C0:12:34:56"},
        MacRow{"mixed_separators", QStringLiteral("00-1E:C0-12:34-56"), true, "00:1E:C0:12:34:56"},
        MacRow{"inside_other_text", QStringLiteral("mac=00:1E:C0:12:34:56;"), true, "00:1E:C0:12:34:56"},
        MacRow{"followed_by_a_line", QStringLiteral("00:1E:C0:12:34:56\nauto evil"), true,
               "00:1E:C0:12:34:56"},
        MacRow{"lower_case_invalid", QStringLiteral("00:1e:c0:12:34:56"), false, "02:00:00:00:00:01"},
        MacRow{"five_pairs_invalid", QStringLiteral("00:1E:C0:12:34"), false, "02:00:00:00:00:01"},
        MacRow{"no_separators_invalid", QStringLiteral("001EC0123456"), false, "02:00:00:00:00:01"},
        MacRow{"empty_invalid", QString(), false, "02:00:00:00:00:01"}),
    rowName<MacRow>);

TEST_F(IpHandlerTest, MacAddressByInterfaceNumber)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth0Json, Eth1Json}));
    // Interface number 1 selects eth1; every other number, including -1 and 2, falls back to eth0.
    EXPECT_EQ(handler->getMACaddress(1), QStringLiteral("00:1E:C0:12:34:57"));
    EXPECT_EQ(handler->getMACaddress(-1), QStringLiteral("00:1E:C0:12:34:56"));
    EXPECT_EQ(handler->getMACaddress(0), QStringLiteral("00:1E:C0:12:34:56"));
    EXPECT_EQ(handler->getMACaddress(2), QStringLiteral("00:1E:C0:12:34:56"));
    EXPECT_EQ(handler->getIpAddress(1), QStringLiteral("10.1.2.3"));
}

// ---------------------------------------------------------------------------------------
// Changes from the network

struct AddressChangeRow
{
    const char* name;
    QString address;
    const char* stored; // nullptr: rejected
};

class IpHandlerAddressChange : public IpHandlerTest, public ::testing::WithParamInterface<AddressChangeRow>
{
};

// An accepted address replaces eth0's, recomputes its gateway, rewrites the file and restarts
// again. A rejected one changes neither record nor file, records no further restart and logs the
// rejection.
TEST_P(IpHandlerAddressChange, OnlyFourOctetsReachTheFile)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth0Json, Eth1Json}));
    // Saving first gives a baseline file and one recorded restart, so a second restart shows the
    // change was written.
    ASSERT_TRUE(handler->saveInterface());
    const QByteArray before = interfacesFile();

    const bool accepted = handler->changeIpAddress(GetParam().address);
    if (GetParam().stored) {
        const QString stored = QString::fromLatin1(GetParam().stored);
        EXPECT_TRUE(accepted);
        EXPECT_EQ(handler->eth0_interface.getIpAddress(), stored);
        EXPECT_EQ(handler->eth0_interface.getDefGateway(), QStringLiteral("172.16.7.1"));
        QByteArray expected = Head + Eth0 + Eth1BesideEth0;
        expected.replace("address 172.16.5.20", "address " + stored.toUtf8());
        expected.replace("gateway 172.16.5.1", "gateway 172.16.7.1");
        EXPECT_EQ(interfacesFile(), expected);
        EXPECT_EQ(root.commands(), Restart + Restart);
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(handler->eth0_interface.getIpAddress(), QStringLiteral("172.16.5.20"));
        EXPECT_EQ(handler->eth0_interface.getDefGateway(), QStringLiteral("172.16.5.1"));
        EXPECT_EQ(interfacesFile(), before);
        EXPECT_EQ(root.commands(), Restart);
        EXPECT_TRUE(Logger::instance()->bufferedText().contains(QStringLiteral("Rejected IP address: ")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, IpHandlerAddressChange,
    ::testing::Values(AddressChangeRow{"new_address", QStringLiteral("172.16.7.30"), "172.16.7.30"},
                      AddressChangeRow{"zero_padded_octets", QStringLiteral("172.016.007.030"),
                                       "172.16.7.30"},
                      AddressChangeRow{"octet_above_255", QStringLiteral("999.1.1.1"), nullptr},
                      AddressChangeRow{"second_line_appended", QStringLiteral("1.2.3.4\nauto evil"), nullptr},
                      AddressChangeRow{"trailing_line_feed", QStringLiteral("1.2.3.4\n"), nullptr},
                      AddressChangeRow{"path", QStringLiteral("../"), nullptr},
                      AddressChangeRow{"three_octets", QStringLiteral("1.2.3"), nullptr},
                      AddressChangeRow{"five_octets", QStringLiteral("1.2.3.4.5"), nullptr},
                      AddressChangeRow{"leading_blank", QStringLiteral(" 1.2.3.4"), nullptr},
                      AddressChangeRow{"four_digit_octet", QStringLiteral("1.2.3.0004"), nullptr},
                      AddressChangeRow{"negative_octet", QStringLiteral("-1.2.3.4"), nullptr},
                      AddressChangeRow{"non_ascii_digit", QString::fromUtf8("1.2.3.\xd9\xa4"), nullptr},
                      AddressChangeRow{"empty", QString(), nullptr}),
    rowName<AddressChangeRow>);

// Giving the current address again returns true yet neither writes the file nor restarts
// networking; no save happened before, so the file must stay absent.
TEST_F(IpHandlerTest, TheSameAddressAgainIsNotSaved)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth0Json}));
    EXPECT_TRUE(handler->changeIpAddress(QStringLiteral("172.16.5.20")));
    EXPECT_FALSE(root.exists(QStringLiteral("/etc/network/interfaces")));
    EXPECT_TRUE(root.commands().isEmpty());
}

TEST_F(IpHandlerTest, OnAnEth1OnlyBoardTheAddressGoesToEth1)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth1Json}));
    EXPECT_TRUE(handler->changeIpAddress(QStringLiteral("10.9.8.7")));
    EXPECT_EQ(handler->eth1_interface.getIpAddress(), QStringLiteral("10.9.8.7"));
    EXPECT_TRUE(interfacesFile().contains("address 10.9.8.7\nnetmask 255.255.0.0\ngateway 10.9.0.1\n\n\n"));
}

TEST_F(IpHandlerTest, WithoutInterfacesAnAddressChangeWritesNothing)
{
    std::unique_ptr<IP_handler> handler = boardWith("{}");
    // With no interface read there is nothing to change, so the call fails without writing or
    // restarting.
    EXPECT_FALSE(handler->changeIpAddress(QStringLiteral("10.9.8.7")));
    EXPECT_FALSE(root.exists(QStringLiteral("/etc/network/interfaces")));
    EXPECT_TRUE(root.commands().isEmpty());
}

struct MacChangeRow
{
    const char* name;
    QString text;
    const char* stored; // nullptr: rejected
};

class IpHandlerMacChange : public IpHandlerTest, public ::testing::WithParamInterface<MacChangeRow>
{
};

TEST_P(IpHandlerMacChange, BothInterfacesGetTheAddressOnly)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth0Json, Eth1Json}));
    ASSERT_TRUE(handler->saveInterface());
    const QByteArray before = interfacesFile();

    // An accepted MAC goes to both interfaces, so both hwaddress lines in the file become the
    // same; a rejected one leaves the file as it was and logs the value.
    const bool accepted = handler->changeMacAddress(GetParam().text);
    if (GetParam().stored) {
        const QByteArray stored(GetParam().stored);
        EXPECT_TRUE(accepted);
        EXPECT_EQ(handler->getMACaddress(0), QString::fromLatin1(stored));
        EXPECT_EQ(handler->getMACaddress(1), QString::fromLatin1(stored));
        QByteArray expected = Head + Eth0 + Eth1BesideEth0;
        expected.replace("00:1E:C0:12:34:56", stored).replace("00:1E:C0:12:34:57", stored);
        EXPECT_EQ(interfacesFile(), expected);
        EXPECT_EQ(root.commands(), Restart + Restart);
    } else {
        EXPECT_FALSE(accepted);
        EXPECT_EQ(handler->getMACaddress(0), QStringLiteral("00:1E:C0:12:34:56"));
        EXPECT_EQ(interfacesFile(), before);
        EXPECT_EQ(root.commands(), Restart);
        EXPECT_TRUE(Logger::instance()->bufferedText().contains(QStringLiteral("Rejected MAC address: ")));
    }
}

// Twelve upper-case hex digits without separators are accepted and given colons; any lower-case
// digit is rejected, and text after a line feed is cut off.
INSTANTIATE_TEST_SUITE_P(
    Texts, IpHandlerMacChange,
    ::testing::Values(MacChangeRow{"dash_separated", QStringLiteral("00-1E-C0-AB-CD-EF"),
                                   "00:1E:C0:AB:CD:EF"},
                      MacChangeRow{"without_separators", QStringLiteral("001EC0ABCDEF"), "00:1E:C0:AB:CD:EF"},
                      MacChangeRow{"second_line_cut_off", QStringLiteral("00:1E:C0:AB:CD:EF\nauto evil"),
                                   "00:1E:C0:AB:CD:EF"},
                      MacChangeRow{"lower_case", QStringLiteral("00:1e:c0:ab:cd:ef"), nullptr},
                      MacChangeRow{"without_separators_lower_case", QStringLiteral("001ec0abcdef"), nullptr},
                      MacChangeRow{"path", QStringLiteral("../"), nullptr},
                      MacChangeRow{"empty", QString(), nullptr}),
    rowName<MacChangeRow>);

TEST_F(IpHandlerTest, RejectedValuesAreLoggedOnOneLine)
{
    std::unique_ptr<IP_handler> handler = boardWith(object({Eth0Json}));
    // The line feed in the rejected value is logged as '?', keeping the whole rejection on one log
    // line that ends in the usual comma and time.
    EXPECT_FALSE(handler->changeIpAddress(QStringLiteral("1.2.3.4\nauto evil")));
    EXPECT_TRUE(Logger::instance()->bufferedText().contains(
        QStringLiteral("Rejected IP address: 1.2.3.4?auto evil,")));
    EXPECT_FALSE(Logger::instance()->bufferedText().contains(QStringLiteral("\nauto evil")));
}
