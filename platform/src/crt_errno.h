// DOS error codes as the C runtime's (host) errno values. Internal.
#pragma once
#include <cerrno>

#include "talmora/dos.h"

namespace crt {

// Maps a DOS error to the errno value the runtime's file calls report, folding several DOS codes
// into ENOENT and unlisted ones into EIO. Callers test for success first, because 0 has no case
// here and would come back as EIO.
inline int errno_of(dos::err e)
{
    switch (e) {
    case dos::error_file_not_found:
    case dos::error_path_not_found:
    case dos::error_no_more_files: return ENOENT;
    case dos::error_too_many_open_files: return EMFILE;
    case dos::error_access_denied: return EACCES;
    case dos::error_invalid_handle: return EBADF;
    case dos::error_not_enough_memory: return ENOMEM;
    case dos::error_invalid_drive: return ENODEV;
    case dos::error_current_directory: return EBUSY;
    case dos::error_not_same_device: return EXDEV;
    case dos::error_handle_disk_full: return ENOSPC;
    case dos::error_file_exists: return EEXIST;
    case dos::lfn_unsupported: return ENOSYS;
    default: return EIO;
    }
}

} // namespace crt
