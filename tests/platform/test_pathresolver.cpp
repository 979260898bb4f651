// The board root: every board path lands inside it, ".." included.
#include "pathresolver.h"
#include "rows.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One case for the resolve test: a board path and where it must land. The expected text is joined
// to the cleaned sandbox folder, or used as it is when the root is "/".
struct ResolveRow
{
    const char* name;
    bool sandbox; // false: the board's own root "/"
    const char* boardPath;
    const char* expected; // below the root
};

class PathResolverResolve : public ::testing::TestWithParam<ResolveRow>
{
};

// The root is process-wide state. Each row sets it again, so every row starts from its own fresh
// temporary folder and no row depends on an earlier one.
TEST_P(PathResolverResolve, StaysBelowTheRoot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PathResolver::setRoot(GetParam().sandbox ? dir.path() : QStringLiteral("/"));
    // root() holds the cleaned form of the folder, so the expected prefix is cleaned the same way.
    // With the folder "/tmp/abc" and the row "dev/ttyS3", the test expects "/tmp/abc/dev/ttyS3".
    const QString base = GetParam().sandbox ? QDir::cleanPath(dir.path()) : QString();
    EXPECT_EQ(PathResolver::resolve(QString::fromLatin1(GetParam().boardPath)),
              base + QString::fromLatin1(GetParam().expected));
    // Whatever resolve returns, even for the climbing rows, isInsideRoot must accept it.
    EXPECT_TRUE(PathResolver::isInsideRoot(PathResolver::resolve(QString::fromLatin1(GetParam().boardPath))));
}

// A ".." that would climb above the root stops there. For example,
// "/media/usb0/../../../../etc/passwd" ends as "<root>/etc/passwd". A doubled slash collapses, a
// trailing slash is dropped, and "..." is an ordinary name.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathResolverResolve,
    ::testing::Values(ResolveRow{"board_unchanged", false, "/dev/ttyS3", "/dev/ttyS3"},
                      ResolveRow{"board_climbing_stops_at_slash", false, "/../etc/network", "/etc/network"},
                      ResolveRow{"sandbox_device", true, "/dev/ttyS3", "/dev/ttyS3"},
                      ResolveRow{"sandbox_relative_path", true, "dev/ttyS3", "/dev/ttyS3"},
                      ResolveRow{"sandbox_doubled_slashes", true, "//opt//setup_files/", "/opt/setup_files"},
                      ResolveRow{"sandbox_climbing_inside", true, "/media/usb0/../usb1", "/media/usb1"},
                      ResolveRow{"sandbox_climbing_out", true, "/media/usb0/../../../../etc/passwd",
                                 "/etc/passwd"},
                      ResolveRow{"sandbox_climbing_from_the_top", true, "/../etc/passwd", "/etc/passwd"},
                      ResolveRow{"sandbox_only_dot_dot", true, "/..", "/"},
                      ResolveRow{"sandbox_three_dots_is_a_name", true, "/.../x", "/.../x"}),
    rowName<ResolveRow>);

// A host path is written as root() followed by the suffix. A suffix without a leading slash makes
// a path that is not under the root at all.
struct InsideRow
{
    const char* name;
    const char* suffix; // appended to the root
    bool inside;
};

class PathResolverInside : public ::testing::TestWithParam<InsideRow>
{
};

TEST_P(PathResolverInside, JudgesHostPaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PathResolver::setRoot(dir.path());
    EXPECT_EQ(PathResolver::isInsideRoot(PathResolver::root() + QString::fromLatin1(GetParam().suffix)),
              GetParam().inside);
}

// "/tmp/abc" plus "x/etc/mtab" gives "/tmp/abcx/etc/mtab", which begins with the root's text but
// is another folder and must be rejected. "/tmp/abc/etc/../../passwd" cleans to "/tmp/passwd",
// which is outside.
INSTANTIATE_TEST_SUITE_P(Paths, PathResolverInside,
                         ::testing::Values(InsideRow{"root_itself", "", true},
                                           InsideRow{"file_below", "/etc/mtab", true},
                                           InsideRow{"sibling_with_the_same_prefix", "x/etc/mtab", false},
                                           InsideRow{"climbing_out", "/etc/../../passwd", false}),
                         rowName<InsideRow>);

// Leaving the root and coming back in by its own folder name still counts as inside. For example,
// "/tmp/abc/../abc/a" cleans to "/tmp/abc/a". A plain host path such as "/etc/passwd" is outside a
// sandbox.
TEST(PathResolver, ClimbingOutAndBackIntoTheSameFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PathResolver::setRoot(dir.path());
    const QString name = QDir(dir.path()).dirName();
    EXPECT_TRUE(PathResolver::isInsideRoot(PathResolver::root() + QStringLiteral("/../") + name +
                                           QStringLiteral("/a")));
    EXPECT_FALSE(PathResolver::isInsideRoot(QStringLiteral("/etc/passwd")));
}

TEST(PathResolver, RootAndApplicationFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing slash is dropped, and appDir is always root() with "/opt" appended.
    PathResolver::setRoot(dir.path() + QStringLiteral("/"));
    EXPECT_EQ(PathResolver::root(), QDir::cleanPath(dir.path()));
    EXPECT_FALSE(PathResolver::isDefaultRoot());
    EXPECT_EQ(PathResolver::appDir(), PathResolver::root() + QStringLiteral("/opt"));

    // An empty root means the default root. appDir is then "/opt", and any absolute path counts as
    // inside.
    PathResolver::setRoot(QString());
    EXPECT_TRUE(PathResolver::isDefaultRoot());
    EXPECT_EQ(PathResolver::appDir(), QStringLiteral("/opt"));
    EXPECT_TRUE(PathResolver::isInsideRoot(QStringLiteral("/etc/passwd")));
    // Ends with a sandbox root again rather than the default one.
    PathResolver::setRoot(dir.path());
}
