// sysfs GPIO lines under a temporary root: export, direction, edge and value files, and edges
// reported by GpioInterrupt on the simulated tree.
#include "boardtestsupport.h"
#include "gpio.h"
#include "gpiointerrupt.h"
#include "simulatedgpiotree.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {
// Returns the marker "<missing>" when the file cannot be opened, so an absent file fails every
// comparison, including one against an empty string.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ExistingOnly keeps a test from creating a file the simulated tree did not create. The result is
// true only when every byte was written. Writing into a line's value file is how these tests
// change the level the code sees.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) && file.write(bytes) == bytes.size();
}

// Upper bound in milliseconds for each QSignalSpy::wait, so a missing edge stalls a test for at
// most two seconds.
constexpr int SignalWaitMs = 2000;

// Brings the edges over to the test's thread, where the spy records them.
class EdgeRelay : public QObject
{
    Q_OBJECT
public:
    // The queued connection posts each emitInterrupt to the relay's event loop, so sigEdge fires
    // only while spy.wait spins that loop. The line name travels with the posted event.
    explicit EdgeRelay(GpioInterrupt* source)
    {
        connect(source, &GpioInterrupt::emitInterrupt, this, &EdgeRelay::sigEdge, Qt::QueuedConnection);
    }
signals:
    void sigEdge(QString name);
};
} // namespace

// The rows fit bank letter = number / 32 and index = number % 32. For example, 85 = 2·32 + 21
// gives C21 and 159 = 4·32 + 31 gives E31. 160 lies past E31 and -1 is negative, so both give an
// empty name.
TEST(SimulatedGpioTree, NamesLinesAsTheKernelDoes)
{
    const struct
    {
        int number;
        const char* name;
    } rows[] = {{85, "C21"},  {84, "C20"}, {159, "E31"}, {58, "B26"}, {59, "B27"}, {110, "D14"},
                {152, "E24"}, {20, "A20"}, {0, "A0"},    {160, ""},   {-1, ""}};
    // Streaming the number tags a failing row with the line number that produced it.
    for (const auto& row : rows)
        EXPECT_EQ(SimulatedGpioTree::lineName(row.number), QLatin1String(row.name)) << row.number;
}

// The export file holds exactly "85" and direction holds "out", with no newline. The edge file
// still holds the tree's starting text "none\n", newline included, which shows the constructor
// left it alone.
TEST_F(BoardTest, OutputLineIsExportedAndDriven)
{
    GPIO power(QStringLiteral("C21"), QStringLiteral("85"), GPIO_OUTPUT);
    const QString dir = board->gpioFolder() + QStringLiteral("/pioC21");
    EXPECT_EQ(readFile(board->gpioFolder() + QStringLiteral("/export")), "85");
    EXPECT_EQ(readFile(dir + QStringLiteral("/direction")), "out");
    EXPECT_EQ(readFile(dir + QStringLiteral("/edge")), "none\n") << "an output's edge is not written";

    // setState writes "1" or "0" into the value file, and getState reads the level back from that
    // same file.
    power.setState(true);
    EXPECT_EQ(readFile(dir + QStringLiteral("/value")), "1");
    EXPECT_TRUE(power.getState());
    power.setState(false);
    EXPECT_EQ(readFile(dir + QStringLiteral("/value")), "0");
    EXPECT_FALSE(power.getState());
}

TEST_F(BoardTest, InputLineIsExportedWithBothEdgesAndReadFromItsFile)
{
    // Constructing an input writes "in" to direction and "both" to edge, and getEdge reads the
    // edge file back.
    GPIO led(QStringLiteral("E24"), QStringLiteral("152"), GPIO_INPUT);
    const QString dir = board->gpioFolder() + QStringLiteral("/pioE24");
    EXPECT_EQ(readFile(dir + QStringLiteral("/direction")), "in");
    EXPECT_EQ(readFile(dir + QStringLiteral("/edge")), "both");
    EXPECT_EQ(led.getEdge(), QStringLiteral("both"));

    EXPECT_FALSE(led.getState());
    // The trailing newline matters: getState has to read "1\n" as high, not only a bare "1".
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/value"), "1\n"));
    EXPECT_TRUE(led.getState());
    // setEdge overwrites the edge file with the bare word, with no newline.
    led.setEdge(QStringLiteral("rising"));
    EXPECT_EQ(readFile(dir + QStringLiteral("/edge")), "rising");
}

TEST_F(BoardTest, ExportedLineIsLeftAsItIs)
{
    GPIO first(QStringLiteral("C21"), QStringLiteral("85"), GPIO_OUTPUT);
    first.setState(true);
    // Overwriting export with "0" plants a marker, so any export write by the second constructor
    // would replace it.
    ASSERT_TRUE(writeFile(board->gpioFolder() + QStringLiteral("/export"), "0"));

    // Constructing the same line again must neither re-export it nor reset its value. The export
    // marker and the high level from the first object both survive.
    GPIO again(QStringLiteral("C21"), QStringLiteral("85"), GPIO_OUTPUT);
    EXPECT_EQ(readFile(board->gpioFolder() + QStringLiteral("/export")), "0");
    EXPECT_EQ(readFile(board->gpioFolder() + QStringLiteral("/pioC21/value")), "1")
        << "the sensor stays powered";
}

// There is no BoardTest fixture here, only an empty temporary root, so no simulated tree creates
// export or pio directories. Each write the GPIO tries fails and logs one line, and the list fixes
// their order and count. getState returns false when the value file cannot be read.
TEST(Gpio, WithoutAnExportingKernelEveryFileIsLogged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // From here on, PathResolver::resolve maps board paths under the temporary directory.
    PathResolver::setRoot(dir.path());
    const QString gpio = PathResolver::resolve(QStringLiteral("/sys/class/gpio"));
    LogWatch log;
    GPIO line(QStringLiteral("D14"), QStringLiteral("110"), GPIO_INPUT);
    line.setState(true);
    EXPECT_FALSE(line.getState());
    EXPECT_EQ(
        log.lines(),
        (QStringList{
            QStringLiteral("Could not open file for writing ") + gpio + QStringLiteral("/export"),
            QStringLiteral("Could not open file for writing ") + gpio + QStringLiteral("/pioD14/direction"),
            QStringLiteral("Could not open file for writing ") + gpio + QStringLiteral("/pioD14/edge"),
            QStringLiteral("Could not open file for writing ") + gpio + QStringLiteral("/pioD14/value"),
            QStringLiteral("Could not open file for writing ") + gpio + QStringLiteral("/pioD14/value"),
        }));
    // The test expects GPIO never to create the gpio directory itself.
    EXPECT_FALSE(QFileInfo::exists(gpio)) << "nothing is created where the kernel would create it";
    // Puts the root back to "/" so later tests resolve paths as usual.
    PathResolver::setRoot(QStringLiteral("/"));
}

TEST_F(BoardTest, LineNamesThatAreNotPlainStayInsideTheTree)
{
    const struct
    {
        const char* name;
        const char* number;
    } rows[] = {{"../../../etc", "85"}, {"C21/../../x", "85"}, {"", "85"}, {"C21", "85; reboot"}};
    for (const auto& row : rows) {
        // Failures inside the loop are tagged with the row's name.
        SCOPED_TRACE(row.name);
        LogWatch log;
        GPIO line(QString::fromLatin1(row.name), QString::fromLatin1(row.number), GPIO_OUTPUT);
        line.setState(true);
        // Every refused row logs at least one line, and the export file stays empty.
        EXPECT_FALSE(log.lines().isEmpty());
        EXPECT_EQ(readFile(board->gpioFolder() + QStringLiteral("/export")), "");
    }
    // No row may leave any directory behind under the gpio folder.
    EXPECT_EQ(QDir(board->gpioFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(BoardTest, InterruptReportsAnEdgeOnARegisteredInput)
{
    GPIO input(QStringLiteral("E24"), QStringLiteral("152"), GPIO_INPUT);
    // The relay and spy are connected before registerInterrupt, so no edge can be emitted before
    // the spy is listening.
    GpioInterrupt interrupts;
    EdgeRelay relay(&interrupts);
    QSignalSpy spy(&relay, &EdgeRelay::sigEdge);
    interrupts.registerInterrupt(input);
    // Registering an input is enough to start the watcher.
    ASSERT_TRUE(interrupts.isRunning());

    // Writing the value file raises the level. With edge "both", the rise and the later fall are
    // each reported under the line name.
    ASSERT_TRUE(writeFile(input.valuePath(), "1\n"));
    ASSERT_TRUE(spy.wait(SignalWaitMs));
    // takeFirst empties the spy, so the next wait must see a new signal.
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QStringLiteral("E24"));

    ASSERT_TRUE(writeFile(input.valuePath(), "0\n"));
    ASSERT_TRUE(spy.wait(SignalWaitMs));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QStringLiteral("E24"));
}

TEST_F(BoardTest, InterruptFollowsTheEdgeSettingAndOnlyChanges)
{
    GPIO input(QStringLiteral("D14"), QStringLiteral("110"), GPIO_INPUT);
    GPIO marker(QStringLiteral("E24"), QStringLiteral("152"), GPIO_INPUT);
    // The edge is set before registering, so the watcher sees "rising" from the start.
    input.setEdge(QStringLiteral("rising"));
    GpioInterrupt interrupts;
    EdgeRelay relay(&interrupts);
    QSignalSpy spy(&relay, &EdgeRelay::sigEdge);
    interrupts.registerInterrupt(input);
    // E24 keeps the default "both" edge, so every toggle of it is reported and ends a step.
    interrupts.registerInterrupt(marker);

    // Each step ends with an edge on the marker line, so the wait never runs to its time-out.
    const struct
    {
        const char* name;
        QByteArray value;
        bool reported;
    } steps[] = {{"SameLevelIsNoEdge", "0", false},
                 {"RisingIsReported", "1", true},
                 {"FallingIsNotWanted", "0", false},
                 {"RisingAgain", "1", true}};
    // The marker alternates 0→1, 1→0, 0→1, 1→0 across the four steps, so each of its writes is a
    // real level change.
    QByteArray markerLevel = "0";
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(writeFile(input.valuePath(), step.value));
        markerLevel = markerLevel == "0" ? "1" : "0";
        ASSERT_TRUE(writeFile(marker.valuePath(), markerLevel));
        QStringList names;
        // This drains signals until the marker's report appears, waiting only when the spy is
        // empty, because a single wait can deliver both the D14 and E24 signals at once. The check
        // assumes D14's edge, written first, is reported no later than the marker's.
        while (!names.contains(QStringLiteral("E24"))) {
            if (spy.isEmpty()) {
                ASSERT_TRUE(spy.wait(SignalWaitMs));
            }
            names.append(spy.takeFirst().at(0).toString());
        }
        // Writing "0" over "0" is no edge, and a fall is filtered by the "rising" setting. Only
        // the two rises report D14.
        EXPECT_EQ(names.contains(QStringLiteral("D14")), step.reported);
    }
}

TEST_F(BoardTest, InterruptIgnoresOutputsAndUnregisteredLines)
{
    GPIO output(QStringLiteral("C21"), QStringLiteral("85"), GPIO_OUTPUT);
    GPIO input(QStringLiteral("E24"), QStringLiteral("152"), GPIO_INPUT);
    GPIO other(QStringLiteral("D14"), QStringLiteral("110"), GPIO_INPUT);
    GpioInterrupt interrupts;
    EdgeRelay relay(&interrupts);
    QSignalSpy spy(&relay, &EdgeRelay::sigEdge);
    interrupts.registerInterrupt(output);
    // Registering only an output does not start the watcher.
    EXPECT_FALSE(interrupts.isRunning());
    interrupts.registerInterrupt(other);
    interrupts.registerInterrupt(input);
    // Registering the same input twice must still give one report per edge. Unregistering D14
    // leaves its later edge unreported.
    interrupts.registerInterrupt(input);
    interrupts.unRegisterInterrupt(other);

    output.setState(true);
    ASSERT_TRUE(writeFile(other.valuePath(), "1"));
    ASSERT_TRUE(writeFile(input.valuePath(), "1"));
    ASSERT_TRUE(spy.wait(SignalWaitMs));
    // When the wait returns, the spy holds exactly one entry: the output's change and D14's edge
    // produced none.
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QStringLiteral("E24"));
}

TEST_F(BoardTest, InterruptOnALineWithoutValueFileIsLogged)
{
    GpioInterrupt interrupts;
    // B99/999 has no directory in the tree, and "C21/.." is a path-like name. Neither has a value
    // file the watcher can open.
    GPIO phantom(QStringLiteral("B99"), QStringLiteral("999"), GPIO_INPUT);
    GPIO pathLike(QStringLiteral("C21/.."), QStringLiteral("85"), GPIO_INPUT);
    // The log watch starts after both constructors, so only the two registerInterrupt calls
    // contribute lines.
    LogWatch log;
    interrupts.registerInterrupt(phantom);
    interrupts.registerInterrupt(pathLike);
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("Cannot open GPIO value for B99"),
                                        QStringLiteral("Cannot open GPIO value for C21/..")}));
    // The watcher starts even though neither value file opened.
    EXPECT_TRUE(interrupts.isRunning());
    interrupts.unRegisterInterrupt(phantom);
    interrupts.unRegisterInterrupt(pathLike);
}

#include "test_gpio.moc"
