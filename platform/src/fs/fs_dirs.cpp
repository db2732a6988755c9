// Drives and directories: current drive, current directories, chdir,
// mkdir, rmdir, and what the process code asks of the file system.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fs.h"
#include "fs_error_lists.h"
#include "fs_resolve.h"
#include "host_calls.h"

namespace fs {

namespace {

// When realpath fails, for instance because the entry is gone, the input comes back unchanged, so
// callers get a usable path but not proof that it exists.
std::string real_of(const std::string &host)
{
    char real[PATH_MAX];
    return realpath(host.c_str(), real) ? std::string(real) : host;
}

// Precondition: real lies at or under root, since just the root's length is used. Root "/srv/c" (6
// characters) turns "/srv/c/games" into "games". The min keeps substr in range when real equals
// root, which gives "". Root "/" already ends in its slash, so one character is cut.
std::string rel_text(const std::string &real, const char *root)
{
    size_t len = std::strlen(root);
    std::string rel = len == 1 ? real.substr(1) : real.substr(std::min(len + 1, real.size()));
    return rel;
}

// 1-based drive argument (0 = current) to 0-based, -1 when not mapped.
int drive_arg(uint8_t d)
{
    int n = d == 0 ? state().current_drive : d - 1;
    return drive(n) ? n : -1;
}

// An unmapped drive answers false here, so that resolve() can report the drive error instead of
// lfn_unsupported.
bool lfn_off_path(const char *path)
{
    int n = drive_of_path(path);
    drive_entry *d = n >= 0 ? drive(n) : nullptr;
    return d && d->no_lfn;
}

bool lfn_off_drive(uint8_t d)
{
    int n = drive_arg(d);
    return n >= 0 && drive(n)->no_lfn;
}

dos::err cwd_common(uint8_t d, bool long_names, std::string &path)
{
    int n = drive_arg(d);
    if (n < 0) return fail(dos::error_invalid_drive);
    // Non-zero means the critical error for a drive that is not ready ended in Fail; a Retry loops
    // inside drive_ready.
    if (drive_ready(n, false)) return finish(use_fallback_error, errors_of::get_cwd);
    // A current directory removed behind DOS's back falls back to the root.
    drive_entry *e = drive(n);
    std::string host = std::string(e->root) + (e->cwd[0] ? "/" : "") + e->cwd;
    struct stat st;
    // e points into the shared drive table, so this reset to the root lasts beyond the call.
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) e->cwd[0] = 0;
    return dos_cwd(n, long_names, path);
}

dos::err chdir_common(const char *path, bool lfn)
{
    if (lfn && lfn_off_path(path)) return dos::lfn_unsupported;
    dos_target t;
    dos::err e = resolve(path, rf_no_devices, t);
    if (e) return finish(e, errors_of::chdir);
    if (!t.exists || !t.is_dir) return fail(dos::error_path_not_found);
    if (!lfn && beyond_classic_limit(t, true)) return fail(dos::error_path_not_found);
    drive_entry *d = drive(t.drive);
    // The stored directory is the link-resolved path relative to the drive root, without a leading
    // slash. It goes into the entry of the drive named in the path; the current drive does not
    // change.
    std::string rel = rel_text(real_of(t.host()), d->root);
    // cwd_max counts the terminating null, so a longer path is refused rather than cut short by
    // snprintf into the name of another directory.
    if (rel.size() >= cwd_max) return fail(dos::error_path_not_found);
    std::snprintf(d->cwd, cwd_max, "%s", rel.c_str());
    return 0;
}

dos::err mkdir_common(const char *path, bool lfn)
{
    if (lfn && lfn_off_path(path)) return dos::lfn_unsupported;
    dos_target t;
    dos::err e = resolve(path, rf_writing, t);
    if (e) return finish(e, errors_of::mkdir);
    if (t.exists || t.device) return fail(dos::error_access_denied);
    if (!is_creatable(t.name, !lfn && drive(t.drive)->no_lfn)) return fail(dos::error_path_not_found);
    if (!lfn && beyond_classic_limit(t)) return fail(dos::error_path_not_found);
    // Tested after the name checks, so a request that is invalid anyway raises no write-protect
    // critical error.
    if (drive_writable(t.drive)) return finish(use_fallback_error, errors_of::mkdir);
    if (host::mkdir(t.host().c_str(), 0777) != 0) return fail(host_error(errno), errors_of::mkdir);
    forget_dir(t.dir_host);
    remember_new_alias(t.dir_host, t.name);
    return 0;
}

dos::err rmdir_common(const char *path, bool lfn)
{
    if (lfn && lfn_off_path(path)) return dos::lfn_unsupported;
    dos_target t;
    dos::err e = resolve(path, rf_writing | rf_no_devices, t);
    if (e) return finish(e, errors_of::rmdir);
    if (!t.exists || !t.is_dir) return fail(dos::error_path_not_found);
    if (t.is_root()) return fail(dos::error_access_denied);
    if (!t.real.empty()) return fail(dos::error_access_denied); // a link, not a directory of its own
    std::string real = real_of(t.host());
    fs_state &st = state();
    // Drives may overlap, so the whole table is searched. With C=/ and D=/srv/d, removing C:\srv\d
    // would take away the root of D: and is denied.
    for (int i = 0; i < 26; ++i) {
        const drive_entry &d = st.drives[i];
        if (!d.mapped || !d.root[0]) continue;
        if (real == d.root) return fail(dos::error_access_denied);
        // The slash is left out for root "/", giving "/dos" rather than "//dos".
        std::string cwd = std::string(d.root) + (d.cwd[0] ? (std::strcmp(d.root, "/") ? "/" : "") : "") + d.cwd;
        if (d.cwd[0] && real_of(cwd) == real) return fail(dos::error_current_directory);
    }
    if (drive_writable(t.drive)) return finish(use_fallback_error, errors_of::rmdir);
    pin_aliases(t.dir_host);
    if (host::rmdir(t.host().c_str()) != 0) return fail(host_error(errno), errors_of::rmdir);
    forget_dir(t.dir_host);
    return 0;
}

} // namespace

// host_path is written on success and left alone on each error return.
dos::err resolve_existing(const char *dos_path, std::string &host_path)
{
    dos_target t;
    dos::err e = resolve(dos_path, rf_no_devices, t);
    if (e) return finish(e, errors_of::resolve_existing);
    if (!t.exists) return fail(dos::error_file_not_found);
    host_path = t.host();
    return 0;
}

std::string current_host_dir()
{
    fs_state &st = state();
    drive_entry *d = drive(st.current_drive);
    if (!d) return "/";
    std::string out = d->root;
    if (d->cwd[0]) out += (out == "/" ? "" : "/") + std::string(d->cwd);
    return out;
}

} // namespace fs

namespace dos {

using namespace fs;

uint8_t get_drive() { return state().current_drive; }

// d is 0-based. An unmapped drive is ignored without an error, and the return value is last_drive
// either way, so a caller must read get_drive() to learn whether the switch happened.
uint8_t set_drive(uint8_t d)
{
    if (drive(d)) state().current_drive = d;
    return state().last_drive;
}

err get_cwd(uint8_t d, std::string &path) { return cwd_common(d, false, path); }

// A nolfn drive is refused before its readiness is tested, so this refusal raises no critical
// error.
err lfn_get_cwd(uint8_t d, std::string &path)
{
    if (lfn_off_drive(d)) return lfn_unsupported;
    return cwd_common(d, true, path);
}

err chdir(const char *path) { return chdir_common(path, false); }
err lfn_chdir(const char *path) { return chdir_common(path, true); }
err mkdir(const char *path) { return mkdir_common(path, false); }
err lfn_mkdir(const char *path) { return mkdir_common(path, true); }
err rmdir(const char *path) { return rmdir_common(path, false); }
err lfn_rmdir(const char *path) { return rmdir_common(path, true); }

} // namespace dos
