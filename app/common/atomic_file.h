#pragma once

// How every file of the program is written: beside the old one, owner only, and put in its place
// only once every byte is known to have reached the disk.

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>

namespace rivanta {

// Makes the device a write goes through; tests hand in one that fails.
using SaveFileFactory = std::function<std::unique_ptr<QSaveFile>(const QString &path)>;

// A new version of a file, written in pieces. Until commit() succeeds the old file stays as it
// was; a version never committed is dropped. The file is mode 0600 whatever the umask. Every
// failure is logged with its reason.
class AtomicFile {
public:
    explicit AtomicFile(const QString &path, const SaveFileFactory &makeFile = {});
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    // False when this or an earlier write failed or wrote less than asked.
    bool write(QByteArrayView bytes);
    bool commit();

private:
    // Tells the log why, once, and drops what was written.
    bool fail(const QString &reason);

    std::unique_ptr<QSaveFile> m_file;
    QString m_path;
    bool m_open = false;
};

// The whole file in one go; false when any step failed.
bool writeFileAtomically(const QString &path, QByteArrayView bytes, const SaveFileFactory &makeFile = {});

}  // namespace rivanta
