// The stick handler on a sandbox root: export on every insertion, an import taken into the
// folders that the next start merges, and a stick whose setup is broken changing nothing.
#include "setupfilesparser.h"
#include "usb_setup_manipulation.h"
#include "usbfixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The handler gets its serial number and restart request from the fixture, so the tests can check
// both without a real unit.
class UsbStick : public UsbFixture
{
protected:
    void SetUp() override
    {
        UsbFixture::SetUp();
        // serial is read when the handler asks for it, not at SetUp. A test can therefore change
        // it afterwards, as the never-set test does.
        handler.setSerialNumberSource([this] { return serial; });
        // A restart request is the handler's sign that an import was staged. restarts counts these
        // requests.
        handler.setRestartHandler([this] { ++restarts; });
    }

    // What the next start does with a pending import (the start-up sequence's own steps).
    bool mergeAtStart()
    {
        // This mirrors start-up: nothing happens without the exist marker, and the
        // overwrite_serial marker decides whether the serial number may be taken.
        const bool pending = QFile::exists(app(QStringLiteral("new_setup_files/exist")));
        if (!pending)
            return false;
        const bool takeSerial = QFile::exists(app(QStringLiteral("new_setup_files/overwrite_serial")));
        SetupFilesParser::tryParseSetups(app(QStringLiteral("setup_files")),
                                         app(QStringLiteral("new_setup_files")), takeSerial);
        // Removing the staging folder makes a second call return false, the same way a completed
        // import is not repeated.
        QDir(app(QStringLiteral("new_setup_files"))).removeRecursively();
        return true;
    }

    void offerOnStick(const QString& file, const QByteArray& text)
    {
        // Files offered here land in the stick's upload_new_setup folder, which the handler reads
        // on insertion.
        root.write(QStringLiteral("/media/usb0/tervane/upload_new_setup/") + file, text);
    }

    // SerialNumberNeverSet must equal 99999 for the never-set row and the downloaded_setups/99999
    // export path to pass.
    quint32 serial = 12345;
    int restarts = 0;
    USB_setup_manipulation handler;
};

// An insertion copies setup_files to downloaded_setups/<serial>/setup and the tables to
// .../configuration. It requests no restart and stages nothing.
TEST_F(UsbStick, InsertionWithoutAnUploadOnlyExports)
{
    const auto before = tree(app(QStringLiteral("setup_files")));
    handler.slotDeviceDetected();
    EXPECT_EQ(tree(stick(QStringLiteral("tervane/downloaded_setups/12345/setup"))), before);
    EXPECT_EQ(
        root.read(QStringLiteral("/media/usb0/tervane/downloaded_setups/12345/configuration/speed_table_1")),
        QByteArray("0,0\n5,5.1\n10,10.3\n"));
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("new_setup_files"))));
}

TEST_F(UsbStick, ExportThenImportOfTheSameStickLeavesEverySetupFileAsItWas)
{
    // With the serial never set, the export goes under 99999. Renaming that export into
    // upload_new_setup offers the unit's own setup back.
    serial = USB_setup_manipulation::SerialNumberNeverSet;
    const auto before = tree(app(QStringLiteral("setup_files")));
    handler.slotDeviceDetected();
    ASSERT_TRUE(QDir().rename(stick(QStringLiteral("tervane/downloaded_setups/99999/setup")),
                              stick(QStringLiteral("tervane/upload_new_setup"))));
    // Importing what the unit already has changes nothing and needs no restart.
    handler.slotDeviceDetected();
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("new_setup_files"))));
    EXPECT_TRUE(logText().contains(QStringLiteral("USB: the setup on the stick is already in use")));

    // After changes on the unit the exported setup brings every file back as it was.
    QByteArray rv2 = root.read(QStringLiteral("/opt/setup_files/rv2_setup"));
    // Two edits to the unit make the stick's setup differ, so the next insertion has something to
    // import.
    rv2.replace("\"vesselMaxSpeed\" : 22", "\"vesselMaxSpeed\" : 35");
    root.write(QStringLiteral("/opt/setup_files/rv2_setup"), rv2);
    QByteArray channel = root.read(QStringLiteral("/opt/setup_files/Nmea_1_channel_setup"));
    channel.replace("\"enabled\" : true, \"msgType\" : \"VBW\"",
                    "\"enabled\" : false, \"msgType\" : \"VBW\"");
    root.write(QStringLiteral("/opt/setup_files/Nmea_1_channel_setup"), channel);
    ASSERT_NE(tree(app(QStringLiteral("setup_files"))), before);
    handler.slotDeviceDetected();
    // One restart is requested. overwrite_serial is written because the unit's serial was never
    // set.
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(QFile::exists(app(QStringLiteral("new_setup_files/overwrite_serial"))));
    ASSERT_TRUE(mergeAtStart());
    // The merge brings every setup file back byte for byte to the exported state.
    EXPECT_EQ(tree(app(QStringLiteral("setup_files"))), before);
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("new_setup_files"))));
    // The stick left in through the restart is not imported a second time.
    handler.slotDeviceDetected();
    // The count stays 1, so the stick still inserted after the restart stages no new import.
    EXPECT_EQ(restarts, 1);
}

struct SerialRow
{
    const char* name;
    quint32 unitSerial;
    const char* serialAfter;
};

class UsbStickSerial : public UsbStick, public ::testing::WithParamInterface<SerialRow>
{
};

TEST_P(UsbStickSerial, ImportTakesTheSerialNumberOnlyFromANeverSetUnit)
{
    const SerialRow& row = GetParam();
    serial = row.unitSerial;
    // The unit's mx44 file is given the row's serial so that it agrees with the serial source.
    QByteArray mx44 = root.read(QStringLiteral("/opt/setup_files/mx44_setup"));
    mx44.replace("\"serialNumber\" : 99999", "\"serialNumber\" : " + QByteArray::number(row.unitSerial));
    root.write(QStringLiteral("/opt/setup_files/mx44_setup"), mx44);
    offerOnStick(QStringLiteral("mx44_setup"), R"({ "serialNumber" : 55555, "unitName" : "Bridge" })");
    offerOnStick(QStringLiteral("rv2_setup"), R"({ "vesselMaxSpeed" : 30 })");

    handler.slotDeviceDetected();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(QFile::exists(app(QStringLiteral("new_setup_files/overwrite_serial"))),
              row.unitSerial == USB_setup_manipulation::SerialNumberNeverSet);
    ASSERT_TRUE(mergeAtStart());
    const QByteArray after = root.read(QStringLiteral("/opt/setup_files/mx44_setup"));
    // The trailing comma pins the whole number: "12345," would not match inside "123456,".
    EXPECT_TRUE(after.contains("\"serialNumber\" : " + QByteArray(row.serialAfter) + ","))
        << after.constData();
    EXPECT_TRUE(after.contains("\"unitName\" : \"Bridge\"")) << after.constData();
    EXPECT_TRUE(
        root.read(QStringLiteral("/opt/setup_files/rv2_setup")).contains("\"vesselMaxSpeed\" : 30 }"));
    // vesselLength was not in the import but is kept. The "30 }" above shows vesselMaxSpeed stays
    // the last field.
    EXPECT_TRUE(root.read(QStringLiteral("/opt/setup_files/rv2_setup")).contains("\"vesselLength\" : 148,"));
}

INSTANTIATE_TEST_SUITE_P(Markers, UsbStickSerial,
                         ::testing::Values(SerialRow{"unit_with_a_serial_keeps_it", 12345, "12345"},
                                           SerialRow{"never_set_unit_takes_the_imported", 99999, "55555"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(UsbStick, MalformedSetupFileOnTheStickChangesNothingAndSaysWhy)
{
    // One broken file refuses the whole stick. The valid mx44_setup and the speed table are not
    // staged either.
    offerOnStick(QStringLiteral("rv2_setup"), R"({ "vesselMaxSpeed" : 30, "draft" : })");
    offerOnStick(QStringLiteral("mx44_setup"), R"({ "unitName" : "Bridge" })");
    root.write(QStringLiteral("/media/usb0/tervane/upload_new_configuration/speed_table_1"), "garbage");
    // app(QString()) covers the whole application root, so any stray staging folder or marker
    // would show up as a difference.
    const auto before = tree(app(QString()));

    handler.slotDeviceDetected();
    EXPECT_EQ(restarts, 0);
    auto after = tree(app(QString()));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(logText().contains(
        QStringLiteral("USB: setup on the stick refused: rv2_setup: imported file: not valid "
                       "JSON")))
        << logText().toStdString();
}

TEST_F(UsbStick, ConfigurationTablesComeWithTheSetupAndAreMarkedLast)
{
    offerOnStick(QStringLiteral("rv2_setup"), R"({ "vesselMaxSpeed" : 30 })");
    // The tables are staged in new_configuration_files with their own exist marker, beside the
    // setup's marker. No overwrite_serial is written, because serial 12345 is already set.
    root.write(QStringLiteral("/media/usb0/tervane/upload_new_configuration/speed_table_1"), "0,0\n10,11\n");
    handler.slotDeviceDetected();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(root.read(QStringLiteral("/opt/new_configuration_files/speed_table_1")),
              QByteArray("0,0\n10,11\n"));
    EXPECT_TRUE(QFile::exists(app(QStringLiteral("new_configuration_files/exist"))));
    EXPECT_TRUE(QFile::exists(app(QStringLiteral("new_setup_files/exist"))));
    EXPECT_FALSE(QFile::exists(app(QStringLiteral("new_setup_files/overwrite_serial"))));
}

TEST_F(UsbStick, AFailedCopyFromTheStickLeavesNoImportBehind)
{
    offerOnStick(QStringLiteral("rv2_setup"), R"({ "vesselMaxSpeed" : 30 })");
    // Larger than any setup file: refused in the middle of the copy, like a stick pulled out.
    root.write(QStringLiteral("/media/usb0/tervane/upload_new_setup/zz_huge"),
               QByteArray(USB_setup_manipulation::MaxImportFileBytes + 1, 'x'));
    // A stale, half-written import from an earlier stick.
    root.write(QStringLiteral("/opt/new_setup_files/rv2_setup"), "{ \"vesselMax");
    handler.slotDeviceDetected();
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(QFileInfo::exists(app(QStringLiteral("new_setup_files"))));
    EXPECT_TRUE(
        logText().contains(QStringLiteral("USB: copy of the setup from the stick failed: file too large")))
        << logText().toStdString();
}

TEST_F(UsbStick, HiddenFilesAndLinksOnTheStickAreNotTaken)
{
    offerOnStick(QStringLiteral("rv2_setup"), R"({ "vesselMaxSpeed" : 30 })");
    // The hidden temporary file and the link to a system file must both be skipped.
    offerOnStick(QStringLiteral(".rv2_setup.tmp"), "half");
    QFile::link(QStringLiteral("/etc/passwd"), stick(QStringLiteral("tervane/upload_new_setup/mx44_setup")));
    handler.slotDeviceDetected();
    EXPECT_EQ(restarts, 1);
    // Only the marker and the one regular visible file are staged.
    EXPECT_EQ(tree(app(QStringLiteral("new_setup_files"))).keys(),
              (QStringList{QStringLiteral("exist"), QStringLiteral("rv2_setup")}));
}

} // namespace
