#pragma once

// Writes that go wrong: a device that runs out of room, a real file system that is full, and the
// umask a file is created under.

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

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace rivanta::test
