#include "file_identity.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>

#include <string>
#else
#include <sys/stat.h>
#endif

namespace rivanta {

FileIdentity fileIdentity(const QString &path)
{
#ifdef Q_OS_WIN
    // The volume's serial number and the file's index stand for device and inode; no access is
    // asked for, so a file another program holds open is still identified.
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE handle = ::CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return FileIdentity{QFileInfo::exists(path), 0, 0};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return FileIdentity{true, 0, 0};
    return FileIdentity{true, info.dwVolumeSerialNumber,
                        (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return FileIdentity{true, std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
#endif
}

}  // namespace rivanta
