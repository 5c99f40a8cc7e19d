#include "atomic_file.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>

#include <io.h>

#include <vector>
#endif

namespace rivanta {

namespace {

#ifdef Q_OS_UNIX
QString systemError(const char *step)
{
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}
#endif

#ifdef Q_OS_WIN
QString systemError(const char *step, DWORD error)
{
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::number(error);
}

// What mode 0600 is elsewhere: an access list of the file's own, nothing inherited from the
// folder, that lets its user alone in.
QString restrictToUser(int fd)
{
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE)
        return QStringLiteral("no handle");
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return systemError("OpenProcessToken", ::GetLastError());
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool known = size > 0 && ::GetTokenInformation(token, TokenUser, user.data(), size, &size);
    const DWORD tokenError = ::GetLastError();
    ::CloseHandle(token);
    if (!known)
        return systemError("GetTokenInformation", tokenError);
    const PSID sid = reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;

    std::vector<unsigned char> list(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid));
    const auto acl = reinterpret_cast<PACL>(list.data());
    SECURITY_DESCRIPTOR descriptor;
    if (!::InitializeAcl(acl, DWORD(list.size()), ACL_REVISION) ||
        !::AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
        !::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
        !::SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return systemError("InitializeAcl", ::GetLastError());
    // The writer's handle may not change the access list. By the temporary file's name, which
    // Qt does not give: opening it for that alone is no data access, so its sharing mode (none)
    // does not refuse it.
    std::vector<wchar_t> name(MAX_PATH);
    DWORD length = ::GetFinalPathNameByHandleW(file, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    if (length >= name.size()) {
        name.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(file, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    }
    if (length == 0 || length >= name.size())
        return systemError("GetFinalPathNameByHandle", ::GetLastError());
    if (!::SetFileSecurityW(name.data(), DACL_SECURITY_INFORMATION, &descriptor))
        return systemError("SetFileSecurity", ::GetLastError());
    return {};
}
#endif

}  // namespace

AtomicFile::AtomicFile(const QString &path, const SaveFileFactory &makeFile)
    : m_file(makeFile ? makeFile(path) : std::make_unique<QSaveFile>(path)), m_path(path)
{
}

bool AtomicFile::open()
{
    if (!m_file)
        return fail(QStringLiteral("no file to write"));
    // Unbuffered: Qt keeps small writes in a buffer of its own and, when writing that out at commit
    // fails, commits anyway. A full disk would then leave an empty file reported as saved.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file->errorString());
    m_open = true;
#ifdef Q_OS_UNIX
    // Guests' identity numbers and phones go into these files: owner only, before the first byte.
    if (::fchmod(m_file->handle(), S_IRUSR | S_IWUSR) != 0)
        return fail(systemError("fchmod"));
#elif defined(Q_OS_WIN)
    if (const QString refused = restrictToUser(m_file->handle()); !refused.isEmpty())
        return fail(refused);
#endif
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (!m_open)
        return false;
    // Qt returns the part written before the disk filled up (or a size limit was hit) without an
    // error, so anything short of the whole is a failure.
    const qint64 written = m_file->write(bytes.data(), bytes.size());
    if (written == bytes.size())
        return true;
    return fail(written < 0 ? m_file->errorString()
                            : QStringLiteral("%1 of %2 bytes written").arg(written).arg(bytes.size()));
}

bool AtomicFile::commit()
{
    if (!m_open)
        return false;
#ifdef Q_OS_UNIX
    // Some file systems report a lost write only when it reaches the disk; Qt's commit syncs too
    // but ignores the answer.
    if (::fsync(m_file->handle()) != 0)
        return fail(systemError("fsync"));
#endif
    m_open = false;
    if (!m_file->commit())
        return fail(m_file->errorString());
    return true;
}

bool AtomicFile::fail(const QString &reason)
{
    qWarning("Rivanta: cannot write %s: %s", qPrintable(m_path), qPrintable(reason));
    if (m_open) {
        // The temporary file goes with the device; the old file was never touched.
        m_file->cancelWriting();
        m_open = false;
    }
    return false;
}

bool writeFileAtomically(const QString &path, QByteArrayView bytes, const SaveFileFactory &makeFile)
{
    AtomicFile file(path, makeFile);
    return file.open() && file.write(bytes) && file.commit();
}

}  // namespace rivanta
