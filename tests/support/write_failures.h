#pragma once

// Writes that go wrong: a device that runs out of room, a real file system that is full, and the
// umask a file is created under; and whether a file is its owner's alone.

#include "common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>

#include <aclapi.h>

#include <vector>
#endif

namespace rivanta::test {

// Takes `room` bytes in all, then behaves as a full disk: the write that does not fit is cut short
// without an error, the next one fails.
class FullSaveFile : public QSaveFile {
public:
    FullSaveFile(const QString &path, qint64 room) : QSaveFile(path), m_room(room) {}

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 taken = std::min(length, m_room);
        if (taken <= 0 && length > 0)
            return -1;
        m_room -= taken;
        return QSaveFile::writeData(data, taken);
    }

private:
    qint64 m_room;
};

inline SaveFileFactory deviceWithRoom(qint64 room)
{
    return [room](const QString &path) { return std::make_unique<FullSaveFile>(path, room); };
}

#ifdef Q_OS_UNIX
// A tmpfs of a few pages mounted over a temporary folder for as long as this lives. Mounting
// needs privileges a test machine may not grant: check mounted() and skip with refusal().
class TinyDisk {
public:
    TinyDisk()
    {
        if (!m_dir.isValid()) {
            m_refusal = "no temporary folder";
            return;
        }
        if (::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0700") != 0) {
            m_refusal = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) +
                        "); the failing devices cover the case";
            return;
        }
        m_mounted = true;
    }
    ~TinyDisk()
    {
        if (m_mounted)
            ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk &) = delete;
    TinyDisk &operator=(const TinyDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const std::string &refusal() const { return m_refusal; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free block, as a filled-up stick or partition would have it.
    void fill() const
    {
        const int fd = ::open(m_dir.filePath(QStringLiteral("filler")).toLocal8Bit().constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const int error = errno;
        ::close(fd);
        ASSERT_EQ(error, ENOSPC);
    }

private:
    QTemporaryDir m_dir;
    std::string m_refusal;
    bool m_mounted = false;
};

// The process's umask while this lives.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t m_old;
};

inline mode_t modeBits(const QString &path)
{
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

inline ::testing::AssertionResult ownerOnly(const QString &path)
{
    const mode_t mode = modeBits(path);
    if (mode == 0600)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mode " << std::oct << mode << " instead of 600";
}
#endif

#ifdef Q_OS_WIN
// No small file system to fill there without privileges either.
class TinyDisk {
public:
    bool mounted() const { return false; }
    std::string refusal() const
    {
        return "no file system small enough to fill can be made on Windows without privileges; the failing "
               "devices cover the case";
    }
    QString filePath(const QString &) const { return {}; }
    void fill() const {}
};

// Mode 0600 on Windows: an access list of the file's own (nothing inherited from its folder)
// that lets the current user read and write, and no one else in. Wine keeps no access lists of
// files: it makes one from the Unix mode (the system account and the owner, everyone when others
// may read), marked as not protected, so there the system's entry is let by and protection is not
// asked.
inline ::testing::AssertionResult ownerOnly(const QString &path)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return ::testing::AssertionFailure() << "no process token";
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool known = size > 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
    ::CloseHandle(token);
    if (!known)
        return ::testing::AssertionFailure() << "no user in the process token";
    const PSID sid = reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;
    const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    std::vector<unsigned char> systemSid(SECURITY_MAX_SID_SIZE);
    DWORD systemSize = DWORD(systemSid.size());
    ::CreateWellKnownSid(WinLocalSystemSid, nullptr, systemSid.data(), &systemSize);

    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring name = path.toStdWString();
    if (const DWORD error = ::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                    nullptr, &acl, nullptr, &descriptor);
        error != ERROR_SUCCESS)
        return ::testing::AssertionFailure() << "no access list (error " << error << ")";
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ACL_SIZE_INFORMATION sizes{};
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool userIn = false;
    if (!acl) {
        result = ::testing::AssertionFailure() << "no access list: open to everyone";
    } else if (!wine &&
               (!::GetSecurityDescriptorControl(descriptor, &control, &revision) || !(control & SE_DACL_PROTECTED))) {
        result = ::testing::AssertionFailure() << "the access list is inherited from the folder";
    } else if (!::GetAclInformation(acl, &sizes, sizeof sizes, AclSizeInformation)) {
        result = ::testing::AssertionFailure() << "an unreadable access list";
    }
    for (DWORD i = 0; result && i < sizes.AceCount; ++i) {
        void *entry = nullptr;
        ::GetAce(acl, i, &entry);
        const auto *allowed = static_cast<const ACCESS_ALLOWED_ACE *>(entry);
        PSID who = const_cast<DWORD *>(&allowed->SidStart);
        const DWORD readWrite = FILE_GENERIC_READ | FILE_GENERIC_WRITE;
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE)
            result = ::testing::AssertionFailure() << "entry " << i << " is not one that lets in";
        else if (::EqualSid(who, sid))
            userIn = (allowed->Mask & readWrite) == readWrite;
        else if (!(wine && ::EqualSid(who, systemSid.data())))
            result = ::testing::AssertionFailure() << "entry " << i << " lets someone else in";
    }
    if (result && !userIn)
        result = ::testing::AssertionFailure() << "the user may not read and write";
    ::LocalFree(descriptor);
    return result;
}
#endif

}  // namespace rivanta::test
