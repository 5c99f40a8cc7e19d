#include "file_identity.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace rivanta {

FileIdentity fileIdentity(const QString &path)
{
#ifdef Q_OS_WIN
    return FileIdentity{QFileInfo::exists(path), 0, 0};
#else
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return FileIdentity{true, std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
#endif
}

}  // namespace rivanta
