// The C runtime's file and directory calls on DOS paths (long-name service
// first, the classic one where the drive has no long names), the DOS
// environment and the machine's clock.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "crt_errno.h"
#include "fs_attrs.h"
#include "fs_resolve.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/env_block.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace crt {

namespace {

int result(dos::err e)
{
    if (!e) return 0;
    errno = errno_of(e);
    return -1;
}

} // namespace

int remove(const char *path)
{
    dos::err e = dos::lfn_delete_file(path);
    if (e == dos::lfn_unsupported) e = dos::delete_file(path);
    return result(e);
}

int rename(const char *from, const char *to)
{
    dos::err e = dos::lfn_rename(from, to);
    if (e == dos::lfn_unsupported) e = dos::rename(from, to);
    return result(e);
}

int mkdir(const char *path)
{
    dos::err e = dos::lfn_mkdir(path);
    if (e == dos::lfn_unsupported) e = dos::mkdir(path);
    return result(e);
}

int rmdir(const char *path)
{
    dos::err e = dos::lfn_rmdir(path);
    if (e == dos::lfn_unsupported) e = dos::rmdir(path);
    return result(e);
}

struct DIR {
    std::vector<std::string> names;
    size_t next = 0;
    dirent entry{};
};

DIR *opendir(const char *path)
{
    fs::dos_target t;
    dos::err e = fs::resolve(path, fs::rf_no_devices, t);
    if (!e && (!t.exists || !t.is_dir)) e = dos::error_path_not_found;
    if (e) {
        result(e == fs::use_fallback_error ? dos::err(dos::error_path_not_found) : e);
        return nullptr;
    }
    auto table = fs::dir_table_of(t.open_path());
    if (!table) {
        errno = EACCES;
        return nullptr;
    }
    fs::drive_entry *d = fs::drive(t.drive);
    DIR *dir = new DIR;
    // Without long names the runtime sees 8.3 names, and gives them in lower
    // case as DOS C runtimes do.
    for (const auto &entry : table->entries) {
        if (d && d->no_lfn) {
            std::string n = entry.short_name;
            for (auto &ch : n)
                if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
            dir->names.push_back(n);
        } else {
            dir->names.push_back(entry.long_name);
        }
    }
    return dir;
}

dirent *readdir(DIR *d)
{
    if (!d || d->next >= d->names.size()) return nullptr;
    std::snprintf(d->entry.d_name, sizeof d->entry.d_name, "%s", d->names[d->next++].c_str());
    return &d->entry;
}

int closedir(DIR *d)
{
    if (!d) {
        errno = EBADF;
        return -1;
    }
    delete d;
    return 0;
}

int utime(const char *path, const utimbuf *times)
{
    time_t when = times ? times->modtime : time_t(machine::clock_now());
    uint16_t h;
    dos::err e = dos::open(path, 0, h);
    if (e) return result(e);
    uint16_t t, dt;
    fs::pack_time(when, t, dt);
    e = dos::set_file_time(h, t, dt);
    dos::close(h);
    return result(e);
}

namespace {

std::map<std::string, std::string> env_copy;

// The variables of this program's DOS environment block (PSP:2Ch).
bool read_env_block(std::map<std::string, std::string> &out)
{
    uint16_t psp = machine::psp();
    if (!psp) return false;
    uint16_t seg = psp::env(psp);
    if (!seg) return false;
    std::string cur;
    for (uint32_t off = 0; off < env_block::max_bytes; ++off) {
        uint8_t c = mem::peek8(mem::make_far(uint16_t(seg + (off >> 4)), uint16_t(off & 15)));
        if (c) {
            cur += char(c);
            continue;
        }
        if (cur.empty()) break;
        size_t eq = cur.find('=');
        if (eq != std::string::npos) out.emplace(cur.substr(0, eq), cur.substr(eq + 1));
        cur.clear();
    }
    return true;
}

// A process that has not started the machine (unit tests) has no block:
// the host environment as the block would hold it (no TALMORA_ settings,
// the DOS PATH from TALMORA_PATH instead of the host's).
void read_host_env(std::map<std::string, std::string> &out)
{
    for (char **e = environ; e && *e; ++e) {
        std::string s = *e;
        size_t eq = s.find('=');
        if (eq == std::string::npos) continue;
        std::string name = s.substr(0, eq);
        if (name.rfind("TALMORA_", 0) == 0 || name == "PATH") continue;
        out.emplace(name, s.substr(eq + 1));
    }
    if (const char *p = std::getenv("TALMORA_PATH")) out["PATH"] = p;
}

} // namespace

const char *getenv(const char *name)
{
    if (!name) return nullptr;
    std::map<std::string, std::string> now;
    if (!read_env_block(now)) read_host_env(now);
    auto it = now.find(name);
    if (it == now.end()) return nullptr;
    // Pointers stay valid for the program's life, as DOS callers expect.
    auto &slot = env_copy[name];
    if (slot != it->second) slot = it->second;
    return slot.c_str();
}

time_t time(time_t *out)
{
    time_t t = time_t(machine::clock_now());
    if (out) *out = t;
    return t;
}

} // namespace crt
