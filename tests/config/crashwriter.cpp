// Rewrites one record file over and over, alternating two complete value sets, until it is
// killed. The crash test starts it under a board root and kills it at random moments.
//
//   config_crash_writer <root> <writes>
#include "crashvalues.h"
#include "pathresolver.h"
#include "serializationcontroller.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <root> <writes>\n", argv[0]);
        return 2;
    }
    PathResolver::setRoot(QString::fromLocal8Bit(argv[1]));
    const long writes = std::strtol(argv[2], nullptr, 10);
    for (long i = 0; i < writes; ++i) {
        // Starts with the set the test did not write, so the first write changes the file.
        const TestRecord record = i % 2 == 0 ? CrashValues::second() : CrashValues::first();
        if (!SerializationController::Serialize(record, CrashValues::FileName, CrashValues::Directory, true))
            return 1;
    }
    return 0;
}
