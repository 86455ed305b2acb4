/*
 * Lists a folder with the POSIX directory calls, so names stay raw bytes.
 */
#include "TestFolders.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>

namespace testsupport {

QList<QByteArray> Entries(const QByteArray& dir) {
    QList<QByteArray> names;
    if (DIR* d = ::opendir(dir.constData())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names << QByteArray(e->d_name);
        ::closedir(d);
    }
    // readdir gives no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
