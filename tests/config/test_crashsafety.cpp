// A writer process killed at random moments while it rewrites a record file must leave a
// file that reads back as one of the two complete value sets it writes, never a torn one.
#include "atomicfile.h"
#include "crashvalues.h"
#include "jsonlayoutwriter.h"
#include "sandboxroot.h"
#include "serializationcontroller.h"
#include "systemconfiguration.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn as the writer's environment, so the child runs with the same environment
// as the test.
extern char** environ;

namespace {
// Number of rounds; each round starts one writer, kills it, and checks what it left behind.
constexpr int Kills = 120;
// Upper bound of the random wait before each kill. Each round draws a wait from 0 to 25000
// microseconds, so a kill lands at most 25 ms after the spawn.
constexpr long LongestDelayMicroseconds = 25000;

// Starts the writer program with two arguments: the sandbox root and a write count of 100000. It
// returns the child's pid, or -1 when posix_spawn reports an error. With that many writes the
// writer is still running at the kill; the test fails a round in which it ended by itself.
pid_t startWriter(const QString& root)
{
    const QByteArray program(CRASH_WRITER);
    const QByteArray rootArgument = QFile::encodeName(root);
    const QByteArray writes("100000");
    // posix_spawn takes a null-terminated array of non-const char pointers. The QByteArrays above
    // own the bytes these pointers point into, so they must stay alive until the spawn call
    // returns.
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(rootArgument.constData()),
                          const_cast<char*>(writes.constData()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno. Any nonzero value means no
    // child was started.
    if (::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

// Sleeps for the given number of microseconds even if signals arrive. On EINTR, nanosleep writes
// the time still left back into delay, so the loop sleeps only the rest. For example, 25000
// microseconds becomes 25,000,000 ns, which stays below the one-second limit of tv_nsec.
void pause(long microseconds)
{
    timespec delay{0, microseconds * 1000};
    while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
}
} // namespace

TEST(SerializationCrashSafety, KilledWriterLeavesOneCompleteVersion)
{
    SystemConfiguration::reset();
    SandboxRoot root;
    const QString file = QStringLiteral("/opt/setup_files/") + CrashValues::FileName;
    // Writes the first value set before any writer runs. A kill that comes before the writer's
    // first replacement must then still leave a file equal to firstText.
    ASSERT_TRUE(SerializationController::Serialize(CrashValues::first(), CrashValues::FileName,
                                                   CrashValues::Directory, true));
    // These two texts are the exact bytes a complete file may hold; anything else counts as a torn
    // write.
    const QByteArray firstText = JsonLayoutWriter::record(CrashValues::first()).value();
    const QByteArray secondText = JsonLayoutWriter::record(CrashValues::second()).value();

    // A fresh seed each run varies the kill moments. SCOPED_TRACE prints the seed with any
    // failure, so the same delays can be replayed by fixing it.
    std::random_device seedSource;
    const unsigned seed = seedSource();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, LongestDelayMicroseconds);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    int killedWhileWriting = 0;
    int sawFirst = 0;
    int sawSecond = 0;
    for (int round = 0; round < Kills; ++round) {
        const pid_t pid = startWriter(root.root());
        ASSERT_GT(pid, 0);
        // Kills the writer after the random wait, at some unpredictable point in its sequence of
        // writes.
        pause(delay(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Reaps the killed child so its end status can be checked and no zombie is left across
        // rounds.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A writer that ended on its own did not test a crash, so the round fails unless SIGKILL
        // ended it.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself in round " << round << " with status " << status;

        // Its temporary file is still there when the kill came in the middle of a write.
        if (root.exists(QStringLiteral("/opt/setup_files/.") + CrashValues::FileName +
                        AtomicFile::TemporarySuffix))
            ++killedWhileWriting;

        // The file must equal one complete layout byte for byte. On failure, its first 80 bytes
        // are shown.
        const QByteArray text = root.read(file);
        ASSERT_TRUE(text == firstText || text == secondText)
            << "round " << round << ": " << text.left(80).constData();
        TestRecord back;
        ASSERT_TRUE(
            SerializationController::Deserialize(back, CrashValues::FileName, CrashValues::Directory, true))
            << "round " << round;
        // The value check goes through Deserialize as well as the byte comparison, so both the
        // text and the loaded record must match one of the sets.
        const bool isFirst = back.sameValues(CrashValues::first());
        ASSERT_TRUE(isFirst || back.sameValues(CrashValues::second())) << "round " << round;
        ++(isFirst ? sawFirst : sawSecond);
        EXPECT_EQ(root.allFiles(), QStringList{QStringLiteral("opt/setup_files/") + CrashValues::FileName});
    }
    // The writer did replace the file, and kills did land in the middle of writes.
    EXPECT_GT(sawSecond, 0);
    // Shows that at least one of the 120 kills landed inside a write, so the torn-file case was
    // actually exercised and not only kills between writes.
    EXPECT_GT(killedWhileWriting, 0);
    std::printf("kills %d, during a write %d, first set %d, second set %d\n", Kills, killedWhileWriting,
                sawFirst, sawSecond);
}
