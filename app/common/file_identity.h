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

// On Windows only whether it exists: a folder that holds an open file (the lock) cannot be moved
// there, so the place of a running copy's data does not change under it.
FileIdentity fileIdentity(const QString &path);

}  // namespace rivanta
