#pragma once

#include <QString>

#include <cstdint>

namespace rivanta {

// Which file or folder a path names at this moment: its device and inode, so that one moved away
// and another put in its place are told apart although the path is the same. Links are followed.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// On Windows the volume's serial number and the file's index.
FileIdentity fileIdentity(const QString &path);

}  // namespace rivanta
