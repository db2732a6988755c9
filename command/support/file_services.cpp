// File services with long names first and classic fall-backs; devices, IOCTL, APPEND.
#include "file_services.h"

#include <cstring>

#include "full_paths.h"
#include "shell.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

int create_new_file(const std::string &name, uint16_t attr)
{
    uint16_t handle;
    if (dos::err e = dos::create_new(name.c_str(), attr, handle)) return set_dos_error(e);
    return handle;
}

static void close_made(uint16_t handle)
{
    if (handle != 2) // never the standard-error handle
        dos::close(handle);
}

void lfn_create(const std::string &name, uint16_t attr)
{
    uint16_t handle, taken;
    if (lfn_enabled) {
        if (dos::lfn_ext_open(name.c_str(), 2, attr, 0x10, handle, taken) == 0) {
            close_made(handle);
            return;
        }
        if (path_attributes(short_name(name))) return;
    }
    if (dos::create_new(name.c_str(), attr, handle) == 0) close_made(handle);
}

crt::FILE *fopen_lfn(const std::string &name, const char *mode)
{
    if (std::strchr(mode, 'a') || std::strchr(mode, 'w')) lfn_create(name, 0);
    crt::FILE *f = crt::fopen(short_name(name).c_str(), mode);
    if (!f) set_dos_error(dos::extended_error().code);
    return f;
}

int open_lfn(const std::string &name, int flags, int perm)
{
    if (flags & open_create) {
        if ((flags & open_exclusive) && path_attributes(short_name(name))) return set_error(error_exists);
        lfn_create(name, (perm & perm_write) ? 0 : dos::attr_readonly);
        flags &= ~open_create;
    }
    uint16_t handle;
    if (dos::err e = dos::open(short_name(name).c_str(), uint8_t(flags & open_access), handle)) return set_dos_error(e);
    dos::err e = 0;
    uint16_t written;
    uint32_t pos;
    if (flags & open_truncate) e = dos::write(handle, "", 0, written);
    if (!e && (flags & open_append)) e = dos::seek(handle, 2, 0, pos);
    if (e) {
        dos::close(handle);
        return set_dos_error(e);
    }
    return handle;
}

int open_checked(std::string name, int flags, int perm)
{
    is_device_name(name);
    return open_lfn(name, flags, perm);
}

crt::FILE *fopen_checked(std::string name, const char *mode)
{
    is_device_name(name);
    return fopen_lfn(name, mode);
}

int is_device_name(std::string &name)
{
    size_t at = name.find_first_of(":\\/");
    if (at == std::string::npos || name[at] != ':' || at + 1 != name.size() || at < 2) return 0;
    std::string bare = name.substr(0, at);
    uint16_t handle;
    if (dos::open(bare.c_str(), 0, handle)) return 0;
    bool device = handle_is_device(handle);
    dos::close(handle);
    if (!device) return 0;
    name = bare;
    return 1;
}

int rename_lfn(const std::string &from, const std::string &to)
{
    // A target that exists is refused, unless long names are on and it is the
    // source itself under another case or its short name.
    if (path_attributes(to) && !(lfn_enabled && dos::same_file(from.c_str(), to.c_str())))
        return set_error(error_access_denied);
    dos::err e = dos::lfn_unsupported;
    if (lfn_enabled) e = dos::lfn_rename(from.c_str(), to.c_str());
    if (e) e = dos::rename(from.c_str(), to.c_str());
    return e ? set_dos_error(e) : 0;
}

namespace {

struct dir_function {
    uint16_t lfn, classic;
    dos::err (*lfn_call)(const char *);
    dos::err (*classic_call)(const char *);
};

const dir_function dir_functions[] = {
    {0x7139, 0x3900, dos::lfn_mkdir, dos::mkdir},
    {0x713A, 0x3A00, dos::lfn_rmdir, dos::rmdir},
    {0x713B, 0x3B00, dos::lfn_chdir, dos::chdir},
};

} // namespace

int dir_function_lfn(const std::string &path, uint16_t function)
{
    for (const dir_function &f : dir_functions) {
        if (function != f.lfn && function != f.classic) continue;
        dos::err e = dos::lfn_unsupported;
        if (function == f.lfn && lfn_enabled) e = f.lfn_call(path.c_str());
        if (e) e = f.classic_call(path.c_str());
        return e ? set_dos_error(e) : 0;
    }
    return set_error(error_invalid_function);
}

uint16_t truncate_here(uint16_t handle)
{
    uint16_t written;
    return dos::write(handle, "", 0, written);
}

uint16_t ioctl_get_info(uint16_t handle)
{
    uint16_t info;
    return dos::ioctl_get_info(handle, info) ? 0 : info;
}

uint16_t ioctl_set_info(uint16_t handle, uint16_t info) { return dos::ioctl_set_info(handle, info); }

bool handle_is_device(uint16_t handle) { return ioctl_get_info(handle) & dos::info_device; }

static dos::regs append_call(uint16_t ax, uint16_t bx = 0)
{
    dos::regs r;
    r.ax = ax;
    r.bx = bx;
    if (!machine::call_interrupt(0x2F, r)) r.ax = ax & 0xFF00; // nobody answered: not installed
    return r;
}

uint16_t append_suspend()
{
    if ((append_call(0xB700).ax & 0xFF) != 0xFF) return 0;
    uint16_t state = append_call(0xB706).bx;
    if (state & 1) append_call(0xB707, state & ~1);
    return state;
}

void append_restore(uint16_t old_state)
{
    if (old_state & 1) append_call(0xB707, old_state);
}
