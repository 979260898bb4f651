// Every absolute path of the board goes through here. The root is "/" on the board; a
// test or the demo points it at a folder, and nothing outside that folder is touched.
#pragma once

#include <QString>

class PathResolver
{
public:
    // The root comes from the "--root" option or the SPEEDLOG_ROOT environment variable.
    static void setRoot(const QString& root);
    static QString root();
    static bool isDefaultRoot();
    // "/dev/ttyS3" -> root + "/dev/ttyS3"; a relative path is taken as relative to the root.
    // ".." never climbs above the root: "/../etc" -> root + "/etc".
    static QString resolve(const QString& boardPath);
    // The application directory ("/opt" on the board) holding setup and configuration files.
    static QString appDir();
    static void setAppDir(const QString& boardPath);
    // True when the path, with "." and ".." folded, lies inside the root.
    static bool isInsideRoot(const QString& hostPath);
};
