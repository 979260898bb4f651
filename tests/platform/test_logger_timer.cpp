// The logger writes from the main event loop once a second, however it was created: before
// the application object, with it, or first used from a worker thread. Its own executable,
// because it creates the application object and the process-wide logger.
#include "logger.h"
#include "sandboxroot.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <thread>

namespace {
QTimer* dumpTimer(Logger* logger)
{
    return logger->findChild<QTimer*>();
}
} // namespace

TEST(LoggerTimer, RunsOnceASecondInTheMainThreadHoweverTheLoggerWasCreated)
{
    SandboxRoot root;
    Logger* early = Logger::instance();
    ASSERT_NE(dumpTimer(early), nullptr);
    EXPECT_FALSE(dumpTimer(early)->isActive());

    int argc = 1;
    char name[] = "test_logger_timer";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    EXPECT_TRUE(dumpTimer(early)->isActive());
    EXPECT_EQ(dumpTimer(early)->interval(), 1000);

    Logger withApp;
    EXPECT_TRUE(dumpTimer(&withApp)->isActive());

    std::unique_ptr<Logger> fromWorker;
    std::thread worker([&fromWorker] { fromWorker = std::make_unique<Logger>(); });
    worker.join();
    EXPECT_EQ(fromWorker->thread(), app.thread());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dumpTimer(fromWorker.get())->isActive());
    EXPECT_EQ(dumpTimer(fromWorker.get())->thread(), app.thread());
}
