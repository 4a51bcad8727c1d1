/*
 * Translates errno values into DOS codes through one switch, in which several host errors may
 * share a code.
 */
#include "host/errno_map.h"

#include <cerrno>

namespace host {

DosError FromErrno(int error, DosError otherwise) {
    switch (error) {
        case ENOENT: return DosError::FileNotFound;
        case ENOTDIR:
        case ELOOP: return DosError::PathNotFound;
        case EMFILE:
        case ENFILE: return DosError::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENOTEMPTY: return DosError::AccessDenied;
        case EBADF: return DosError::InvalidHandle;
        case ENOMEM: return DosError::OutOfMemory;
        case EXDEV: return DosError::OtherFileSystem;
        case EROFS: return DosError::WriteProtected;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case ENOTCONN:
        case EHOSTDOWN:
        case ESTALE:
        case ETIMEDOUT: return DosError::NotReady;
        case ESPIPE:
        case EOVERFLOW: return DosError::SeekFault;
        // On Linux EWOULDBLOCK is the same number as EAGAIN, so a lock refused without waiting
        // lands here too.
        case EAGAIN:
        case EBUSY:
        case ETXTBSY: return DosError::SharingViolation;
        case EEXIST: return DosError::FileExists;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return DosError::DiskFull;
        case EILSEQ: return DosError::InvalidName;
        case ENAMETOOLONG: return DosError::NameTooLong;
        case EINVAL:
        case ENOSYS:
        case EOPNOTSUPP: return DosError::InvalidFunction;
        // EIO ends here, so a caller that passes ReadFault or WriteFault tells the two directions
        // apart. An errno of 0 ends here as well and does not become None by itself.
        default: return otherwise;
    }
}

// Call it before anything else that may set errno.
DosError LastError(DosError otherwise) { return FromErrno(errno, otherwise); }

}  // namespace host
