// Software packages on the stick: where they end up, what the displays are told, and that a
// failed or ambiguous copy leaves no package behind.
#include "update_from_usb.h"
#include "usbfixture.h"

#include <QSignalSpy>

namespace {

// Each test builds a fresh Update_From_USB on top of the stick and application folder that
// UsbFixture lays out, so nothing carries over between cases.
class UsbUpdate : public UsbFixture
{
protected:
    void SetUp() override
    {
        UsbFixture::SetUp();
        // The handler appends every LED pattern the updater asks for, so a test can compare the
        // whole sequence afterwards and not just the last pattern.
        update.setLedPatternHandler([this](int pattern) { leds << pattern; });
    }

    void package(const QString& name, const QByteArray& bytes)
    {
        // Packages always go into the stick's update folder; root.write is relied on to place the
        // file at the sandboxed path.
        root.write(QStringLiteral("/media/usb0/update/") + name, bytes);
    }

    Update_From_USB update;
    QList<int> leds;
};

// updateFor is read as bit flags: 1 for the main unit, 2 for the displays, 3 for both, which the
// test checks with % 2 and >= 2.
struct PackageRow
{
    const char* name;
    const char* mainPackage; // file name on the stick, "" none
    const char* uiPackage;
    int updateFor;
};

// Prints only the row's name, so gtest shows a readable name for each row in its output instead of
// the row's raw bytes.
void PrintTo(const PackageRow& row, std::ostream* os)
{
    *os << row.name;
}

class UsbUpdatePackages : public UsbUpdate, public ::testing::WithParamInterface<PackageRow>
{
};

TEST_P(UsbUpdatePackages, PackagesLandWhereTheyAreTakenAndTheDisplaysAreTold)
{
    const PackageRow& row = GetParam();
    root.mkdir(QStringLiteral("/media/usb0/update"));
    // An empty name means the row puts no such package on the stick.
    if (*row.mainPackage)
        package(QString::fromUtf8(row.mainPackage), "main unit package");
    if (*row.uiPackage)
        package(QString::fromUtf8(row.uiPackage), "display package");
    QSignalSpy available(&update, &Update_From_USB::sigUpdateAvailable);
    // Results are checked right after the call, so detection, copying and the signal must all
    // happen within it.
    update.slotDeviceDetected();

    EXPECT_EQ(update.getUpdateFor(), row.updateFor);
    EXPECT_EQ(available.count(), row.updateFor == 0 ? 0 : 1);
    // Row main_unit_only has updateFor 1: 1 % 2 == 1, so the main package must be copied; 1 < 2,
    // so /var/www/PK_R005 must read as empty.
    EXPECT_EQ(root.read(QStringLiteral("/opt/version_info/update/PK_R004")),
              row.updateFor % 2 == 1 ? QByteArray("main unit package") : QByteArray());
    EXPECT_EQ(root.read(QStringLiteral("/var/www/PK_R005")),
              row.updateFor >= 2 ? QByteArray("display package") : QByteArray());
    // Even a row with nothing taken shows reading and then done, because an update folder was
    // found.
    EXPECT_EQ(leds, (QList<int>{Update_From_USB::LedPatternReading, Update_From_USB::LedPatternDone}));
}

// The displays row shows that a display package lands under the fixed name PK_R005 whatever it was
// called on the stick, while the last row shows that PK_R004_old and PK_R00 are both refused.
INSTANTIATE_TEST_SUITE_P(Packages, UsbUpdatePackages,
                         ::testing::Values(PackageRow{"main_unit_only", "PK_R004", "", 1},
                                           PackageRow{"displays_only", "", "PK_R005_2_1_0.tar", 2},
                                           PackageRow{"both", "PK_R004", "PK_R005", 3},
                                           PackageRow{"update_folder_without_package", "", "", 0},
                                           PackageRow{"other_names_are_not_packages", "PK_R004_old", "PK_R00",
                                                      0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(UsbUpdate, NoUpdateFolderDoesNothing)
{
    QSignalSpy available(&update, &Update_From_USB::sigUpdateAvailable);
    update.slotDeviceDetected();
    // Without an update folder the flags still read 3, but no signal is sent and the LEDs are
    // never touched.
    EXPECT_EQ(update.getUpdateFor(), 3);
    EXPECT_EQ(available.count(), 0);
    EXPECT_TRUE(leds.isEmpty());
}

TEST_F(UsbUpdate, TwoDisplayPackagesAreAmbiguousAndNeitherIsTaken)
{
    package(QStringLiteral("PK_R004"), "main");
    package(QStringLiteral("PK_R005_a"), "a");
    package(QStringLiteral("PK_R005_b"), "b");
    update.slotDeviceDetected();
    // The main package is still taken, so only the display flag is missing.
    EXPECT_EQ(update.getUpdateFor(), 1);
    EXPECT_FALSE(root.exists(QStringLiteral("/var/www/PK_R005")));
    EXPECT_TRUE(logText().contains(QStringLiteral("more than one package PK_R005_a PK_R005_b")));
}

TEST_F(UsbUpdate, AFailedCopyLeavesNeitherAPartialNorAnOldPackage)
{
    root.write(QStringLiteral("/opt/version_info/update/PK_R004"), "old package");
    package(QStringLiteral("PK_R004"), "new package");
    package(QStringLiteral("PK_R005"), "display package");
    // The web folder cannot be made: a file stands where it belongs.
    root.write(QStringLiteral("/var/www"), "not a folder");
    QSignalSpy available(&update, &Update_From_USB::sigUpdateAvailable);
    update.slotDeviceDetected();
    // The failed display copy drops flag 2 but keeps flag 1, and the signal still fires once for
    // the main package.
    EXPECT_EQ(update.getUpdateFor(), 1);
    EXPECT_EQ(available.count(), 1);
    EXPECT_EQ(root.read(QStringLiteral("/opt/version_info/update/PK_R004")), QByteArray("new package"));
    // Scanning every file under the root catches a temporary copy left anywhere, not only next to
    // the targets.
    const QStringList files = root.allFiles();
    for (const QString& file : files)
        EXPECT_FALSE(file.endsWith(QStringLiteral(".tmp"))) << file.toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("USB update: copy of PK_R005 failed")));
}

} // namespace
