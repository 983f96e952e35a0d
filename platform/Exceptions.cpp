/*
 * Gives the exception classes their run-time class records, their texts and the mapping from
 * system error numbers to file causes. The records are linked from derived class to base, and
 * IsDerivedFrom walks that chain. For a file error, CauseFromErrno turns errno into a cause, and
 * the CFileException constructor turns the cause and file name into the text that what() returns.
 */
#include "platform/Exceptions.h"

#include <cerrno>

// The root record: its null base ends the walk in IsDerivedFrom.
const CRuntimeClass CException::classRecord = {"CException", nullptr};
HARROW_IMPLEMENT_EXCEPTION_CLASS(CFileException, CException)
HARROW_IMPLEMENT_EXCEPTION_CLASS(CResourceException, CException)
HARROW_IMPLEMENT_EXCEPTION_CLASS(CMemoryException, CException)
HARROW_IMPLEMENT_EXCEPTION_CLASS(CNotSupportedException, CException)
HARROW_IMPLEMENT_EXCEPTION_CLASS(CUserException, CException)

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass *base) const {
    // Starts with the class itself, so a class counts as derived from itself. Records are compared
    // by address, not by name.
    for (const CRuntimeClass *cls = this; cls != nullptr; cls = cls->m_pBaseClass) {
        if (cls == base) {
            return true;
        }
    }
    return false;
}

const char *CException::what() const noexcept {
    // The pointer belongs to the message, so it is good only while the exception lives.
    return message_.empty() ? GetRuntimeClass()->m_lpszClassName : message_.c_str();
}

namespace {

std::string DescribeFileCause(int32_t cause, const std::string &fileName) {
    // Stays in place for a cause the switch does not know.
    const char *text = "file error";
    switch (cause) {
    case CFileException::none:
        text = "no error";
        break;
    case CFileException::generic:
        text = "file error";
        break;
    case CFileException::fileNotFound:
        text = "file not found";
        break;
    case CFileException::badPath:
        text = "bad path";
        break;
    case CFileException::tooManyOpenFiles:
        text = "too many open files";
        break;
    case CFileException::accessDenied:
        text = "access denied";
        break;
    case CFileException::invalidFile:
        text = "invalid file";
        break;
    case CFileException::removeCurrentDir:
        text = "cannot remove the current folder";
        break;
    case CFileException::directoryFull:
        text = "folder full";
        break;
    case CFileException::badSeek:
        text = "bad seek";
        break;
    case CFileException::hardIO:
        text = "hardware I/O error";
        break;
    case CFileException::sharingViolation:
        text = "sharing violation";
        break;
    case CFileException::lockViolation:
        text = "lock violation";
        break;
    case CFileException::diskFull:
        text = "disk full";
        break;
    case CFileException::endOfFile:
        text = "unexpected end of file";
        break;
    default:
        break;
    }
    std::string out = text;
    // Cause diskFull with the name "a.dat" gives "disk full: a.dat".
    if (!fileName.empty()) {
        out += ": " + fileName;
    }
    return out;
}

} // namespace

// The base is built before the members, so the description reads fileName before it is moved away.
// A message given by the caller is used as it is, without the file name.
CFileException::CFileException(int32_t cause, std::string fileName, std::string message)
    : CException(message.empty() ? DescribeFileCause(cause, fileName) : std::move(message)),
      m_cause(cause), m_strFileName(std::move(fileName)) {}

int32_t CFileException::CauseFromErrno(int err) {
    switch (err) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case EIO:
        return hardIO;
    case ESPIPE:
    // Seeking reports ESPIPE on a pipe and EINVAL for a bad offset; an EINVAL from another call
    // also ends up here.
    case EINVAL:
        return badSeek;
    default:
        return generic;
    }
}
