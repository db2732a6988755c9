// Services on names: attributes, file times by name, delete, rename,
// truename and the same-file test; the extended error of 59h.
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fs_attrs.h"
#include "fs_error_lists.h"
#include "fs_resolve.h"
#include "host_calls.h"

namespace fs {

namespace {

// True only when the path's drive exists and has no_lfn set. A path without a usable drive gives
// false, so the callers go on and leave judging it to resolve().
bool lfn_off_path(const char *path)
{
    int n = drive_of_path(path);
    drive_entry *d = n >= 0 ? drive(n) : nullptr;
    return d && d->no_lfn;
}

// The drive test comes before attr is cleared, so lfn_unsupported leaves the caller's value alone,
// while a later failure leaves 0 in it. Devices and the root get fixed answers, so the stat data
// in t is used only for ordinary entries.
dos::err get_attr_common(const char *path, bool lfn, uint16_t &attr)
{
    if (lfn && lfn_off_path(path)) return dos::lfn_unsupported;
    attr = 0;
    dos_target t;
    dos::err e = resolve(path, rf_none, t);
    if (e) return finish(e, errors_of::attributes);
    if (t.device) {
        attr = dos::attr_device;
        return 0;
    }
    if (!t.exists) return fail(dos::error_file_not_found);
    if (t.is_root()) {
        attr = dos::attr_directory;
        return 0;
    }
    attr = dos_attributes(t.open_path(), t.st, t.host_name);
    return 0;
}

// Changes nothing on the host until the target, the requested bits and the drive have each passed.
// A missing file is reported before a forbidden attribute, so callers see file-not-found even when
// attr is bad as well.
dos::err set_attr_common(const char *path, bool lfn, uint16_t attr)
{
    if (lfn && lfn_off_path(path)) return dos::lfn_unsupported;
    dos_target t;
    dos::err e = resolve(path, rf_writing, t);
    if (e) return finish(e, errors_of::attributes);
    if (!t.exists) return fail(dos::error_file_not_found);
    if (t.device || t.is_root() || t.outside) return fail(dos::error_access_denied);
    if ((attr & ~dos::attr_settable) || (attr & dos::attr_volume)) return fail(dos::error_access_denied);
    // The directory bit is tolerated on a directory, where it states what is already so, but it
    // cannot turn a file into one.
    if ((attr & dos::attr_directory) && !t.is_dir) return fail(dos::error_access_denied);
    // A nonzero result means the drive refuses the write; 0 lets the change go on.
    if (drive_writable(t.drive)) return finish(use_fallback_error, errors_of::attributes);
    dos::err r = store_attributes(t.open_path(), uint8_t(attr & dos::attr_kept));
    return r ? fail(r, errors_of::attributes) : 0;
}

dos::err delete_common(const char *path, bool lfn)
{
    if (lfn && lfn_off_path(path)) return dos::lfn_unsupported;
    dos_target t;
    dos::err e = resolve(path, rf_writing, t);
    if (e) return finish(e, errors_of::delete_file);
    if (t.device) return fail(dos::error_access_denied);
    // A directory is answered like a missing file here, not with access denied.
    if (!t.exists || t.is_dir) return fail(dos::error_file_not_found);
    // Read-only is the owner write bit, refused even where the host would allow it.
    if (t.real.empty() && !(t.st.st_mode & S_IWUSR)) return fail(dos::error_access_denied);
    // Together with the test above, a missing owner write bit refuses the delete unless t.real is
    // set and t.outside is true.
    if (!t.real.empty() && !t.outside && !(t.st.st_mode & S_IWUSR)) return fail(dos::error_access_denied);
    if (drive_writable(t.drive)) return finish(use_fallback_error, errors_of::delete_file);
    pin_aliases(t.dir_host); // the others keep their aliases when this one goes
    if (host::unlink(t.host().c_str()) != 0) return fail(host_error(errno), errors_of::delete_file);
    // Reached only after the unlink succeeded, so a failed delete leaves what is remembered of the
    // directory as it was.
    forget_dir(t.dir_host);
    return 0;
}

// Source errors are reported before destination errors, and both names must resolve to the same
// drive. The host is touched only after all the refusals, and the directory caches are dropped
// only once the rename has worked.
dos::err rename_common(const char *from, const char *to, bool lfn)
{
    if (lfn && (lfn_off_path(from) || lfn_off_path(to))) return dos::lfn_unsupported;
    const std::initializer_list<dos::err> allowed = errors_of::rename;
    dos_target a, b;
    dos::err e = resolve(from, rf_writing, a);
    if (e) return finish(e, allowed);
    if (a.device) return fail(dos::error_access_denied, allowed);
    if (!a.exists || a.is_root()) return fail(dos::error_file_not_found, allowed);
    e = resolve(to, rf_writing | rf_no_devices, b);
    if (e) return finish(e, allowed);
    if (b.drive != a.drive) return fail(dos::error_not_same_device, allowed);
    if (device_of(b.name)) return fail(dos::error_access_denied, allowed);
    // True when the new name finds the source's own entry, as a change of letter case can. That
    // must not count as a collision, or such a rename would be refused as an existing target.
    bool same_entry = b.exists && b.dir_host == a.dir_host && b.host_name == a.host_name;
    if (b.exists && !same_entry) return fail(dos::error_access_denied, allowed);
    if (b.is_root()) return fail(dos::error_access_denied, allowed);
    if (!is_creatable(b.name, !lfn && drive(b.drive)->no_lfn)) return fail(dos::error_path_not_found, allowed);
    // Classic rename moves a directory only within its parent.
    if (!lfn && a.is_dir && b.dir_host != a.dir_host) return fail(dos::error_access_denied, allowed);
    if (drive_writable(a.drive)) return finish(use_fallback_error, allowed);
    std::string src = a.host();
    // Built from the requested b.name, not b.host_name, so a new spelling of the same entry takes
    // effect. The root test avoids a doubled slash: directory "/" and name "A" give "/A".
    std::string dst = b.dir_host + (b.dir_host == "/" ? "" : "/") + cp_to_host(b.name);
    if (src == dst) return 0;
    pin_aliases(a.dir_host);
    // Past the collision test an existing target can only be the source itself, so the last
    // argument is true exactly when the target was not found.
    int rc = host::rename(src.c_str(), dst.c_str(), !same_entry);
    if (rc != 0) return fail(host_error(errno), allowed);
    forget_dir(a.dir_host);
    forget_dir(b.dir_host);
    remember_new_alias(b.dir_host, b.name);
    return 0;
}

// '*' as truename shows it: the rest of its field (8 name, 3 extension) as '?'.
std::string expand_stars(const std::string &name)
{
    if (name.find('*') == std::string::npos) return name;
    size_t dot = name.rfind('.');
    auto field = [](const std::string &part, size_t width) {
        size_t star = part.find('*');
        if (star == std::string::npos) return part;
        std::string out = part.substr(0, star);
        while (out.size() < width) out += '?';
        return out;
    };
    if (dot == std::string::npos) return field(name, 8);
    return field(name.substr(0, dot), 8) + "." + field(name.substr(dot + 1), 3);
}

// The truename walk: canonical components, mapped to the entries that
// exist, the rest as given. form 0 classic (upper case, short), 1 short, 2 long.
dos::err true_name(const char *path, int form, std::string &out)
{
    // Errors go back as bare codes; truename() and lfn_truename() pass them through fail(), while
    // same_file() only tests for them.
    if (!path || !*path) return dos::error_path_not_found;
    if (std::strlen(path) > 259) return dos::error_path_not_found;
    const char *p = path;
    int dn = state().current_drive;
    if (p[0] && p[1] == ':') {
        int c = std::toupper(uint8_t(p[0]));
        if (c < 'A' || c > 'Z' || !drive(c - 'A')) return dos::error_path_not_found;
        dn = c - 'A';
        p += 2;
    }
    drive_entry *d = drive(dn);
    if (!d) return dos::error_path_not_found;
    bool absolute = *p == '\\' || *p == '/';
    std::vector<path_component> comps;
    if (dos::err e = path_components(*d, p, nullptr, comps)) return e;
    std::string drive_text = std::string(1, char('A' + dn)) + ":";
    // A device as the last component replaces the whole path: on drive C the result is "C:/" and
    // the device name, with a forward slash and without the directories before it.
    if (!comps.empty() && !comps.back().host && device_of(comps.back().text)) {
        out = drive_text + "/" + device_name(device_of(comps.back().text));
        return 0;
    }
    out = drive_text;
    std::string cur = d->root;
    // Cleared at the first component that is not found. Nothing below a missing directory can
    // exist, so later components skip the host lookup and cur is no longer extended.
    bool present = true;
    for (size_t k = 0; k < comps.size(); ++k) {
        const path_component &c = comps[k];
        std::string host_name;
        dir_entry e;
        // The order of the && terms matters: host_name must be set before entry_of() reads it. A
        // component flagged host already holds its host name; others are searched for in cur.
        // Wildcards are not looked up and fall to the branch for missing names.
        bool found = present && !has_wildcards(c.text)
            && (c.host ? (host_name = c.text, true) : find_host_name(cur, c.text, host_name))
            && entry_of(cur, host_name, e);
        out += "\\";
        if (found) {
            // Form 0 keeps a relative path's own components as given.
            if (form == 0 && !absolute && !c.host)
                out += cp_upper(c.text);
            else
                out += form == 2 ? e.long_name : e.short_name;
            cur += (cur == "/" ? "" : "/") + host_name;
        } else {
            present = false;
            std::string t = c.text;
            if (form != 2) t = expand_stars(cp_upper(t));
            out += t;
        }
    }
    // The loop puts a backslash before each component, so a path without components needs its own:
    // drive C gives "C:\".
    if (comps.empty()) out += "\\";
    return 0;
}

} // namespace

} // namespace fs

namespace dos {

using namespace fs;

// For attributes and delete, the lfn flag only adds the refusal on drives with no_lfn. For rename
// it also lets a directory move to another parent and changes what is_creatable() is asked.
err get_attributes(const char *path, uint16_t &attr) { return get_attr_common(path, false, attr); }
err set_attributes(const char *path, uint16_t attr) { return set_attr_common(path, false, attr); }
err lfn_get_attributes(const char *path, uint16_t &attr) { return get_attr_common(path, true, attr); }
err lfn_set_attributes(const char *path, uint16_t attr) { return set_attr_common(path, true, attr); }

// The value of which picks one stamp: 3 the modification time, 5 the access date, 7 the creation
// time. The path is checked before 7 returns success, so a missing file still fails, but a drive
// that refuses writing does not matter to it.
err lfn_set_file_time(const char *path, uint8_t which, uint16_t time, uint16_t date)
{
    if (lfn_off_path(path)) return lfn_unsupported;
    if (which != 3 && which != 5 && which != 7) return fail(dos::error_invalid_function);
    dos_target t;
    err e = resolve(path, rf_writing | rf_no_devices, t);
    if (e) return finish(e, errors_of::attributes);
    if (!t.exists) return fail(dos::error_file_not_found);
    if (t.outside || t.is_root()) return fail(dos::error_access_denied);
    if (which == 7) return 0; // the host keeps no settable creation time
    if (drive_writable(t.drive)) return finish(use_fallback_error, errors_of::attributes);
    struct timespec ts[2];
    // ts[0] is the access time and ts[1] the modification time. Both start as UTIME_OMIT, so the
    // one not filled in below keeps its value on the host.
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_nsec = UTIME_OMIT;
    if (which == 3) {
        ts[1].tv_sec = unpack_time(time, date);
        ts[1].tv_nsec = 0;
    } else {
        // The access stamp takes only a date; the time argument is ignored and midnight is used.
        ts[0].tv_sec = unpack_time(0, date);
        ts[0].tv_nsec = 0;
    }
    if (utimensat(AT_FDCWD, t.open_path().c_str(), ts, 0) != 0) return fail(host_error(errno), errors_of::attributes);
    return 0;
}

err delete_file(const char *path) { return delete_common(path, false); }
err lfn_delete_file(const char *path) { return delete_common(path, true); }
err rename(const char *from, const char *to) { return rename_common(from, to, false); }
err lfn_rename(const char *from, const char *to) { return rename_common(from, to, true); }

err truename(const char *path, std::string &out)
{
    err e = true_name(path, 0, out);
    return e ? fail(e, errors_of::truename) : 0;
}

err lfn_truename(const char *path, uint8_t form, std::string &out)
{
    if (lfn_off_path(path)) return lfn_unsupported;
    // Form 0 is accepted here too and gives the same classic result as truename().
    if (form > 2) return fail(dos::error_invalid_function);
    err e = true_name(path, form, out);
    return e ? fail(e, errors_of::truename) : 0;
}

// Compares by the strongest evidence available: device identity, then host device and inode, then
// canonical names. A path that does not resolve matches nothing, not even itself.
bool same_file(const char *a, const char *b)
{
    dos_target x, y;
    if (resolve(a, rf_none, x) || resolve(b, rf_none, y)) return false;
    if (x.device || y.device) return x.device && x.device == y.device;
    // Device and inode also match two different names of one host file, such as hard links. If
    // either stat fails, the names decide.
    if (x.exists && y.exists) {
        struct stat sx, sy;
        if (stat(x.open_path().c_str(), &sx) == 0 && stat(y.open_path().c_str(), &sy) == 0)
            return sx.st_dev == sy.st_dev && sx.st_ino == sy.st_ino;
    }
    std::string tx, ty;
    // Form 1 gives existing parts their short names and upper-cases the rest, so "new.txt" and
    // "NEW.TXT" in one directory compare equal before the file exists.
    if (true_name(a, 1, tx) || true_name(b, 1, ty)) return false;
    return tx == ty;
}

} // namespace dos
