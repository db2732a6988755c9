// The drive table: TALMORA_DRIVES, the current drive and directories taken
// from the host working directory, and the host-to-DOS path mapping.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "fs.h"
#include "fs_handles.h"
#include "fs_names.h"
#include "fs_state.h"
#include "talmora/machine.h"

// state() lays fs_state directly over machine::fs_area(), so a field added to fs_state or
// drive_entry has to fit in that fixed area.
static_assert(sizeof(fs::fs_state) <= machine::fs_area_size, "the drive table must fit the machine's area");

namespace fs {

namespace {

// The fallback "/" keeps the result absolute when the working directory has been deleted, which
// normalise_host depends on.
std::string host_cwd()
{
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return "/";
    return buf;
}

// Lexically normalised absolute host path: no ".", "..", or repeated '/'.
std::string normalise_host(const std::string &path)
{
    // Works on the text alone, so paths that do not exist are accepted. From /srv, "../x/./y//z"
    // becomes "/x/y/z". A ".." removes the name before it even if that name is a link, and one at
    // the root is dropped.
    std::string abs = path.empty() || path[0] != '/' ? host_cwd() + "/" + path : path;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < abs.size()) {
        size_t j = abs.find('/', i);
        if (j == std::string::npos) j = abs.size();
        std::string c = abs.substr(i, j - i);
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!c.empty() && c != ".") {
            parts.push_back(c);
        }
        i = j + 1;
    }
    std::string out;
    for (auto &p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// The entry must be zeroed beforehand: if the directory does not exist yet, root_real stays 0 and
// the lexical path is kept, which tells drive() to try realpath again later.
void set_root(drive_entry &d, const std::string &given)
{
    std::string abs = normalise_host(given);
    char real[PATH_MAX];
    if (realpath(abs.c_str(), real)) {
        abs = real;
        d.root_real = 1;
    }
    std::snprintf(d.root, sizeof d.root, "%s", abs.c_str());
}

bool parse_number(const std::string &s, uint64_t &out, int base = 10)
{
    if (s.empty()) return false;
    char *end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure. The *end test refuses trailing text such as "12k", and out is untouched on
    // failure.
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, base);
    if (errno || *end) return false;
    out = v;
    return true;
}

int parse_word(drive_entry &d, const std::string &w, std::string &why)
{
    std::string key = w, value;
    size_t eq = w.find('=');
    if (eq != std::string::npos) {
        key = w.substr(0, eq);
        value = w.substr(eq + 1);
    }
    uint64_t n = 0;
    if (key == "floppy")
        d.kind = kind_floppy;
    else if (key == "cdfs" || key == "cdrom")
        d.kind = kind_cdfs;
    else if (key == "remote")
        d.kind = kind_remote;
    else if (key == "ramdisk")
        d.kind = kind_ramdisk;
    else if (key == "fixed")
        d.kind = kind_fixed;
    else if (key == "ro" || key == "readonly")
        d.read_only = 1;
    else if (key == "notready")
        d.not_ready = 1;
    else if (key == "nolfn")
        d.no_lfn = 1;
    else if (key == "full")
        d.disk_full = 1;
    else if (key == "label") {
        if (value.empty() || value.size() > 11) {
            why = "a label has 1 to 11 characters: \"" + value + "\"";
            return -1;
        }
        std::snprintf(d.label, sizeof d.label, "%s", value.c_str());
        d.has_label = 1;
    } else if (key == "serial") {
        std::string hex = value;
        // Both "1234-ABCD" and "1234ABCD" give 0x1234ABCD. The limit of 8 digits keeps the value
        // within 32 bits.
        if (hex.size() == 9 && hex[4] == '-') hex.erase(4, 1);
        if (hex.size() > 8 || !parse_number(hex, n, 16)) {
            why = "bad serial \"" + value + "\"";
            return -1;
        }
        d.serial = uint32_t(n);
        d.has_serial = 1;
    } else if (key == "free" || key == "total") {
        if (!parse_number(value, n)) {
            why = "bad byte count \"" + w + "\"";
            return -1;
        }
        (key == "free" ? d.free_bytes : d.total_bytes) = n;
        // One flag covers both counts: with just free given, total_bytes stays at the 0 that
        // parse_drives put there.
        d.has_space = 1;
    } else {
        why = "unknown drive word \"" + w + "\"";
        return -1;
    }
    return 0;
}

// Picks the drive with the longest root that contains the host directory. With C=/ and D=/srv/d, a
// start in /srv/d/games makes D: current with cwd "games". The other drives stay at their roots.
void place_cwd(fs_state &st)
{
    std::string here = host_cwd();
    char real[PATH_MAX];
    if (realpath(here.c_str(), real)) here = real;
    int best = -1;
    size_t best_len = 0;
    for (int i = 0; i < 26; ++i) {
        const drive_entry &d = st.drives[i];
        // here is link-resolved, so it can be compared fairly just with roots that are resolved
        // too.
        if (!d.mapped || !d.root_real) continue;
        size_t len = std::strlen(d.root);
        // The character after the prefix must be a slash, or root /srv/d would also claim
        // /srv/data. Root "/" ends in its own slash and is exempt.
        bool inside = here == d.root || (here.compare(0, len, d.root) == 0 && (len == 1 || here[len] == '/'));
        if (inside && (best < 0 || len > best_len)) {
            best = i;
            best_len = len;
        }
    }
    if (best >= 0) {
        std::string rel = here.substr(best_len);
        while (!rel.empty() && rel[0] == '/') rel.erase(0, 1);
        // A directory too long for cwd still selects the drive, which then starts at its root.
        if (rel.size() < cwd_max) std::snprintf(st.drives[best].cwd, cwd_max, "%s", rel.c_str());
        st.current_drive = uint8_t(best);
        return;
    }
    // With no root around the host directory, C: becomes current, or else the first mapped letter.
    st.current_drive = 2;
    if (!st.drives[2].mapped)
        for (int i = 0; i < 26; ++i)
            if (st.drives[i].mapped) {
                st.current_drive = uint8_t(i);
                break;
            }
}

// Needs current_drive from place_cwd, as boot_drive falls back to it when C: is unmapped.
// last_drive is a count, not an index, and is at least 5: D: as the highest letter gives 5, Z:
// gives 26.
void finish_state(fs_state &st)
{
    int highest = 0;
    for (int i = 0; i < 26; ++i)
        if (st.drives[i].mapped) highest = i + 1;
    st.last_drive = uint8_t(highest < 5 ? 5 : highest);
    st.boot_drive = st.drives[2].mapped ? 2 : st.current_drive;
    // state() refills an area without this mark, so code that runs before this point must use st
    // directly; a call to state() from there would enter fill_state again.
    st.magic = state_magic;
}

int fill_state(fs_state &st)
{
    std::memset(&st, 0, sizeof st);
    const char *text = std::getenv("TALMORA_DRIVES");
    std::string why;
    if (parse_drives(text && *text ? text : "C=/", st, why) != 0) {
        std::fprintf(stderr, "TALMORA_DRIVES: %s\n", why.c_str());
        // Drives parsed before the bad item are discarded, and C=/ takes their place. The caller
        // gets -1, but the table is complete and usable.
        std::memset(&st, 0, sizeof st);
        parse_drives("C=/", st, why);
        place_cwd(st);
        finish_state(st);
        return -1;
    }
    place_cwd(st);
    finish_state(st);
    const char *prn = std::getenv("TALMORA_PRN");
    std::string printer = prn ? prn : "";
    if (printer == "paperout") {
        st.printer_out_of_paper = 1;
    } else if (!printer.empty() && printer != "null") {
        // Made absolute now, against the starting directory, so a later change of the host working
        // directory does not move the printer file.
        std::string abs = normalise_host(printer);
        if (abs.size() >= host_path_max) {
            std::fprintf(stderr, "TALMORA_PRN: the host file name is too long\n");
            return -1;
        }
        std::snprintf(st.printer_file, sizeof st.printer_file, "%s", abs.c_str());
    }
    return 0;
}

} // namespace

// Items are split at ';' and their words at ',', as in "C=/srv/c,label=GAMES;A=,floppy". Only the
// named letters are written, so the caller clears st first. On -1, why holds the message and
// earlier items remain in the table.
int parse_drives(const char *text, fs_state &st, std::string &why)
{
    std::string all = text ? text : "";
    size_t i = 0;
    while (i <= all.size()) {
        size_t j = all.find(';', i);
        if (j == std::string::npos) j = all.size();
        std::string item = all.substr(i, j - i);
        i = j + 1;
        if (item.empty()) continue;
        if (item.size() < 2 || item[1] != '=' || !std::isalpha(uint8_t(item[0]))) {
            why = "bad drive \"" + item + "\" (expected L=/host/dir)";
            return -1;
        }
        drive_entry &d = st.drives[std::toupper(uint8_t(item[0])) - 'A'];
        // A letter given twice keeps nothing from its first item, and small and capital letters
        // mean the same drive.
        std::memset(&d, 0, sizeof d);
        std::string rest = item.substr(2);
        size_t comma = rest.find(',');
        std::string path = rest.substr(0, comma);
        while (comma != std::string::npos) {
            size_t next = rest.find(',', comma + 1);
            std::string w = rest.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
            if (!w.empty() && parse_word(d, w, why) != 0) return -1;
            comma = next;
        }
        // These kinds may lack a directory because drive_ready treats an empty root as a drive
        // with no disk in it.
        if (path.empty() && !d.not_ready && d.kind != kind_floppy && d.kind != kind_cdfs) {
            why = "drive " + std::string(1, item[0]) + " has no host directory";
            return -1;
        }
        if (path.size() >= host_path_max) {
            why = "host directory of drive " + std::string(1, item[0]) + " is too long";
            return -1;
        }
        if (!path.empty()) set_root(d, path);
        // Set last, so an item that fails leaves its letter unmapped.
        d.mapped = 1;
    }
    return 0;
}

fs_state &state()
{
    auto *st = reinterpret_cast<fs_state *>(machine::fs_area());
    // An area already marked keeps its drives and directories. The result can be dropped because
    // fill_state leaves a usable, marked table even when it returns -1.
    if (st->magic != state_magic) fill_state(*st);
    return *st;
}

drive_entry *drive(int n)
{
    if (n < 0 || n >= 26) return nullptr;
    drive_entry &d = state().drives[n];
    if (!d.mapped) return nullptr;
    // A root missing at startup, such as a disk mounted later, is resolved on the first call that
    // finds it. After that root_real skips the realpath.
    if (!d.root_real && d.root[0]) {
        char real[PATH_MAX];
        if (realpath(d.root, real) && std::strlen(real) < host_path_max) {
            std::snprintf(d.root, sizeof d.root, "%s", real);
            d.root_real = 1;
        }
    }
    return &d;
}

int init_fresh_machine(const char *argv0_host)
{
    started_from_host = true;
    // fill_state is called directly, since state() would drop the result that has to be returned.
    auto &st = *reinterpret_cast<fs_state *>(machine::fs_area());
    int rc = fill_state(st);
    std::string self = argv0_host ? argv0_host : "";
    // A name without a slash was found through the search path and does not tell the directory, so
    // the running executable is asked. readlink adds no terminating null, hence the explicit
    // length.
    if (self.find('/') == std::string::npos) {
        char buf[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        self = n > 0 ? std::string(buf, size_t(n)) : std::string();
    }
    if (!self.empty()) {
        std::string dos_path;
        // A Z: set by the user is kept, even if the program then has no DOS path.
        if (!dos_path_of_host(self, dos_path) && !st.drives[25].mapped) {
            std::string dir = normalise_host(self);
            dir = dir.substr(0, dir.rfind('/'));
            drive_entry &z = st.drives[25];
            std::memset(&z, 0, sizeof z);
            set_root(z, dir.empty() ? "/" : dir);
            z.mapped = 1;
            // Run again because Z: raises last_drive to 26; the current drive chosen earlier
            // stays.
            finish_state(st);
        }
    }
    return rc;
}

bool dos_path_of_host(const std::string &host_path, std::string &dos_path)
{
    std::string path = normalise_host(host_path);
    std::string dir = path.substr(0, path.rfind('/'));
    char real[PATH_MAX];
    // Only the directory part is resolved. The last name is kept, so a link keeps its own name and
    // the file itself need not exist.
    if (realpath(dir.empty() ? "/" : dir.c_str(), real))
        path = std::string(real == std::string("/") ? "" : real) + path.substr(path.rfind('/'));
    int best = -1;
    size_t best_len = 0;
    fs_state &st = state();
    for (int i = 0; i < 26; ++i) {
        const drive_entry &d = st.drives[i];
        if (!d.mapped || !d.root[0]) continue;
        size_t len = std::strlen(d.root);
        bool root_slash = len == 1;
        bool inside = path == d.root || (path.compare(0, len, d.root) == 0 && (root_slash || path[len] == '/'));
        if (inside && (best < 0 || len > best_len)) {
            best = i;
            best_len = len;
        }
    }
    if (best < 0) return false;
    std::string out = std::string(1, char('A' + best)) + ":";
    std::string cur = st.drives[best].root;
    // The rest starts with a slash in both cases, and the empty first component is skipped below.
    // For root /srv/c, "/srv/c/games/run.exe" leaves "/games/run.exe".
    std::string rel = path.substr(best_len == 1 ? 0 : best_len);
    size_t i = 0;
    while (i < rel.size()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        std::string c = rel.substr(i, j - i);
        i = j + 1;
        if (c.empty()) continue;
        dir_entry e;
        out += "\\";
        out += entry_of(cur, c, e) ? e.short_name : cp_upper(c);
        // cur follows the host names, not the DOS ones, so that each lookup happens in the real
        // parent directory.
        cur += (cur == "/" ? "" : "/") + c;
    }
    if (out.size() == 2) out += "\\";
    dos_path = out;
    return true;
}

} // namespace fs
