// DOS error codes as the C runtime's (host) errno values. Internal.
#pragma once
#include <cerrno>

#include "talmora/dos.h"

namespace crt {

inline int errno_of(dos::err e)
{
    switch (e) {
    case 0x02:
    case 0x03:
    case 0x12: return ENOENT;
    case 0x04: return EMFILE;
    case 0x05: return EACCES;
    case 0x06: return EBADF;
    case 0x08: return ENOMEM;
    case 0x0F: return ENODEV;
    case 0x10: return EBUSY;
    case 0x11: return EXDEV;
    case 0x27: return ENOSPC;
    case 0x50: return EEXIST;
    case 0x7100: return ENOSYS;
    default: return EIO;
    }
}

} // namespace crt
