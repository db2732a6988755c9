// Name rules and the per-directory name tables: every host entry gets the
// long name DOS may see and a stable 8.3 name, and lookups go exact spelling
// first, then case-insensitive long name, then alias.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "country.h"
#include "fs_names.h"
#include "fs_state.h"
#include "host_calls.h"

namespace fs {

namespace {

bool short_char_ok(uint8_t c)
{
    if (c <= 0x20 || c == 0x7F) return false;
    return !std::strchr("\"*+,./:;<=>?[\\]|", c);
}

// A host name as code-page bytes whatever it holds: characters without a
// code-page form (and broken UTF-8) become '_'.
std::string lenient_cp(const std::string &host)
{
    std::string cp;
    if (host_to_cp(host, cp)) return cp;
    cp.clear();
    for (size_t i = 0; i < host.size();) {
        uint8_t c = uint8_t(host[i]);
        if (c < 0x80) {
            cp += char(c);
            ++i;
            continue;
        }
        size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (i + len > host.size()) len = 1;
        std::string one;
        if (len > 1 && host_to_cp(host.substr(i, len), one))
            cp += one;
        else
            cp += '_';
        i += len;
    }
    return cp;
}

// The NAME and EXT a short alias is built from: upper case, blanks and
// inner dots dropped, characters a short name cannot hold as '_'.
void alias_basis(const std::string &cp, std::string &name, std::string &ext)
{
    size_t start = 0;
    while (start < cp.size() && cp[start] == '.') ++start;
    std::string body = cp.substr(start);
    size_t dot = body.rfind('.');
    std::string n = dot == std::string::npos ? body : body.substr(0, dot);
    std::string e = dot == std::string::npos ? "" : body.substr(dot + 1);
    auto clean = [](const std::string &in, size_t limit) {
        std::string out;
        for (unsigned char c : in) {
            if (out.size() >= limit) break;
            if (c == ' ' || c == '.') continue;
            uint8_t u = cp_upper(c);
            out += short_char_ok(u) ? char(u) : '_';
        }
        return out;
    };
    name = clean(n, 8);
    ext = clean(e, 3);
    if (name.empty()) name = "_";
}

std::string make_alias(const std::string &name, const std::string &ext, int n)
{
    std::string tail = "~" + std::to_string(n);
    std::string base = name.substr(0, name.size() + tail.size() > 8 ? 8 - tail.size() : name.size());
    std::string out = base + tail;
    if (!ext.empty()) out += "." + ext;
    return out;
}

int64_t now_ns()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::string join(const std::string &dir, const std::string &name) { return dir == "/" ? "/" + name : dir + "/" + name; }

constexpr const char *alias_xattr = "user.talmora.alias";

// The alias stored with an entry: "ALIAS\0host name", valid while the entry
// still has that name.
bool stored_alias(const std::string &path, const std::string &host_name, std::string &alias)
{
    char buf[300];
    ssize_t n = lgetxattr(path.c_str(), alias_xattr, buf, sizeof buf);
    if (n <= 0) return false;
    std::string v(buf, size_t(n));
    size_t nul = v.find('\0');
    if (nul == std::string::npos || v.substr(nul + 1) != host_name) return false;
    alias = v.substr(0, nul);
    return alias.find('~') != std::string::npos && is_valid_83(alias);
}

void store_alias(const std::string &path, const std::string &host_name, const std::string &alias)
{
    std::string v = alias + '\0' + host_name;
    if (v.size() <= 300) lsetxattr(path.c_str(), alias_xattr, v.data(), v.size(), 0);
}

// Aliases are remembered on drives DOS may write to.
bool may_store_aliases(const std::string &host_dir)
{
    const fs_state &st = state();
    for (const auto &d : st.drives) {
        size_t len = std::strlen(d.root);
        if (!d.mapped || !len) continue;
        if (host_dir.compare(0, len, d.root) == 0 && (len == 1 || host_dir.size() == len || host_dir[len] == '/'))
            return !d.read_only;
    }
    return false;
}

// Lists the directory open at fd (taken over); st is its stat, made before
// the listing is read.
std::shared_ptr<dir_table> build_table(const std::string &host_dir, int fd, const struct stat &st,
                                       const dir_table *before)
{
    auto t = std::make_shared<dir_table>();
    t->dev = st.st_dev;
    t->ino = st.st_ino;
    t->mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    t->built_ns = now_ns();
    t->code_page = active_code_page();
    DIR *d = fdopendir(fd);
    if (!d) {
        host::close(fd);
        return nullptr;
    }
    std::vector<std::string> names;
    while (dirent *e = host::readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        names.emplace_back(e->d_name);
    }
    int read_error = errno;
    closedir(d);
    // A listing cut short is no listing: names missing from it could be
    // created a second time in another case.
    if (read_error) return nullptr;
    std::sort(names.begin(), names.end());
    t->entries.resize(names.size());
    t->by_long.reserve(names.size());
    t->by_short.reserve(names.size());
    t->by_host.reserve(names.size());
    std::vector<int> need_alias;
    for (size_t i = 0; i < names.size(); ++i) {
        dir_entry &e = t->entries[i];
        e.host = names[i];
        t->by_host.emplace(e.host, int(i));
        std::string cp;
        // DOS cannot hold a name it would read as another: one that names a
        // device (CON.TXT is the console), or ends in a dot or a blank that
        // lookups drop.
        bool holdable =
            host_to_cp(e.host, cp) && is_holdable_long(cp) && !device_of(cp) && cp.back() != '.' && cp.back() != ' ';
        if (holdable) {
            std::string up = cp_upper(cp);
            holdable = t->by_long.emplace(up, int(i)).second; // first in byte order keeps the name
            if (holdable) {
                e.long_name = cp;
                if (is_valid_83(up) && t->by_short.emplace(up, int(i)).second) e.short_name = up;
            }
        }
        if (e.short_name.empty()) need_alias.push_back(int(i));
    }
    // Aliases given before keep their number, so that a name once seen as
    // LONGNA~1.TXT never turns into another file's alias: those stored with
    // the files, then those this program saw in the directory's last table.
    for (int i : need_alias) {
        dir_entry &e = t->entries[i];
        std::string a;
        if (stored_alias(join(host_dir, e.host), e.host, a) && t->by_short.emplace(a, i).second) e.short_name = a;
    }
    if (before) {
        for (int i : need_alias) {
            dir_entry &e = t->entries[i];
            if (!e.short_name.empty()) continue;
            auto it = before->by_host.find(e.host);
            if (it == before->by_host.end()) continue;
            const std::string &a = before->entries[it->second].short_name;
            if (a.find('~') != std::string::npos && t->by_short.emplace(a, i).second) e.short_name = a;
        }
    }
    // New aliases are numbered in the order the files came into being, so a
    // file that arrives later never takes the number of one seen before.
    std::vector<std::pair<int64_t, int>> fresh;
    for (int i : need_alias) {
        dir_entry &e = t->entries[i];
        if (!e.short_name.empty()) continue;
        struct statx sx {};
        int64_t born = 0;
        if (statx(AT_FDCWD, join(host_dir, e.host).c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) == 0
            && (sx.stx_mask & STATX_BTIME))
            born = int64_t(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
        fresh.push_back({born, i});
    }
    // Files born in the same tick go by name (entries are in byte order).
    std::stable_sort(fresh.begin(), fresh.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The next ~n to try per basis, so that many names sharing one basis
    // cost no more than one each.
    std::unordered_map<std::string, int> next_number;
    for (auto &item : fresh) {
        int i = item.second;
        dir_entry &e = t->entries[i];
        std::string name, ext;
        alias_basis(lenient_cp(e.host), name, ext);
        int &first = next_number[name + "." + ext];
        if (first == 0) first = 1;
        for (int n = first;; ++n) {
            first = n + 1;
            std::string a = make_alias(name, ext, n);
            if (t->by_short.emplace(a, i).second) {
                e.short_name = a;
                break;
            }
        }
    }
    for (int i : need_alias) {
        dir_entry &e = t->entries[i];
        if (e.long_name.empty()) {
            e.long_name = e.short_name;
            t->by_long.emplace(e.short_name, i);
        }
    }
    return t;
}

std::mutex cache_lock;
std::unordered_map<std::string, std::shared_ptr<dir_table>> cache;

// A table is trusted while the directory's change time is unchanged and lies
// clearly before the table was built: host timestamps are coarse, so changes
// made in the same tick as the build would otherwise go unseen.
constexpr int64_t settle_ns = 50 * 1000000LL;

} // namespace

bool is_valid_83(const std::string &up)
{
    if (up.empty() || up == "." || up == "..") return false;
    size_t dot = up.find('.');
    size_t name_len = dot == std::string::npos ? up.size() : dot;
    size_t ext_len = dot == std::string::npos ? 0 : up.size() - dot - 1;
    if (name_len == 0 || name_len > 8 || ext_len > 3) return false;
    if (dot != std::string::npos && ext_len == 0) return false;
    const codepage::page_tables &page = machine::active_page();
    for (size_t i = 0; i < up.size(); ++i) {
        if (i == dot) continue;
        unsigned char c = uint8_t(up[i]);
        if (!short_char_ok(c) || codepage::upper(page, c) != c) return false;
    }
    return true;
}

bool is_holdable_long(const std::string &cp)
{
    if (cp.empty()) return false;
    for (unsigned char c : cp) {
        if (c < 0x20) return false;
        if (std::strchr("\\/:*?\"<>|", c)) return false;
    }
    return true;
}

bool has_wildcards(const std::string &s) { return s.find_first_of("*?") != std::string::npos; }

bool is_creatable(const std::string &cp, bool classic)
{
    if (cp.empty() || cp.size() > 255 || cp == "." || cp == "..") return false;
    if (!is_holdable_long(cp)) return false;
    if (classic) return is_valid_83(cp_upper(cp));
    return true;
}

uint8_t device_of(const std::string &cp_name)
{
    // The name up to its extension (and a trailing ':'), compared in upper
    // case; no copy is made, as every host entry of a listing comes here.
    size_t len = cp_name.size();
    if (len && cp_name[len - 1] == ':') --len;
    size_t base = std::min(len, cp_name.find('.'));
    if (base != 3 && base != 4 && base != 6) return dev_none;
    static const char *const names[] = {"NUL",  "CON",  "PRN",  "AUX",  "COM1", "COM2",
                                        "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    const codepage::page_tables &page = machine::active_page();
    for (int i = 0; i < 12; ++i) {
        if (std::strlen(names[i]) != base) continue;
        size_t k = 0;
        while (k < base && codepage::upper(page, uint8_t(cp_name[k])) == uint8_t(names[i][k])) ++k;
        if (k == base) return uint8_t(i + 1);
    }
    return dev_none;
}

const char *device_name(uint8_t id)
{
    static const char *const names[] = {"",     "NUL",  "CON",  "PRN",  "AUX",  "COM1",  "COM2",
                                        "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    return id <= dev_clock ? names[id] : "";
}

std::shared_ptr<const dir_table> dir_table_of(const std::string &host_dir)
{
    std::shared_ptr<dir_table> cached;
    bool stale = false;
    {
        std::lock_guard<std::mutex> g(cache_lock);
        auto it = cache.find(host_dir);
        if (it != cache.end()) {
            cached = it->second;
            stale = cached->stale;
        }
    }
    struct stat st;
    int fd = -1;
    if (stale) {
        // This process changed the directory: it is listed again whatever a
        // stat would say, and the open listing gives the facts of the table.
        fd = host::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        if (fstat(fd, &st) != 0) {
            host::close(fd);
            return nullptr;
        }
    } else {
        if (stat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
        int64_t mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (cached) {
            std::lock_guard<std::mutex> g(cache_lock);
            const dir_table &t = *cached;
            if (!t.stale && t.code_page == active_code_page() && t.dev == st.st_dev && t.ino == st.st_ino
                && t.mtime_ns == mtime && mtime + settle_ns < t.built_ns)
                return cached;
        }
        fd = host::open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return nullptr;
    }
    std::shared_ptr<dir_table> before;
    if (cached && cached->dev == st.st_dev && cached->ino == st.st_ino) before = cached;
    auto t = build_table(host_dir, fd, st, before.get());
    if (!t) return nullptr;
    std::lock_guard<std::mutex> g(cache_lock);
    if (cache.size() > 256) cache.clear();
    cache[host_dir] = t;
    return t;
}

void forget_dir(const std::string &host_dir)
{
    // Kept as the last table, whose aliases the next one takes over.
    std::lock_guard<std::mutex> g(cache_lock);
    auto it = cache.find(host_dir);
    if (it != cache.end()) it->second->stale = true;
}

bool find_host_name(const std::string &host_dir, const std::string &cp, std::string &host_name, struct stat *st_out,
                    bool *have_st, bool *unreadable)
{
    std::string exact = cp_to_host(cp);
    struct stat st;
    if (have_st) *have_st = false;
    if (fstatat(AT_FDCWD, (host_dir == "/" ? "/" + exact : host_dir + "/" + exact).c_str(), &st, AT_SYMLINK_NOFOLLOW)
        == 0) {
        host_name = exact;
        if (st_out) *st_out = st;
        if (have_st) *have_st = true;
        return true;
    }
    if (unreadable) *unreadable = false;
    auto t = dir_table_of(host_dir);
    if (!t) {
        if (unreadable) *unreadable = true;
        return false;
    }
    std::string up = cp_upper(cp);
    auto it = t->by_long.find(up);
    if (it != t->by_long.end()) {
        host_name = t->entries[it->second].host;
        return true;
    }
    auto s = t->by_short.find(up);
    if (s == t->by_short.end()) return false;
    host_name = t->entries[s->second].host;
    return true;
}

void pin_aliases(const std::string &host_dir, const std::string &only)
{
    if (!may_store_aliases(host_dir)) return;
    auto t = dir_table_of(host_dir);
    if (!t) return;
    for (const auto &e : t->entries) {
        if (!only.empty() && e.host != only) continue;
        if (e.short_name.find('~') == std::string::npos) continue;
        std::string a;
        std::string path = join(host_dir, e.host);
        if (!stored_alias(path, e.host, a) || a != e.short_name) store_alias(path, e.host, e.short_name);
    }
}

void remember_new_alias(const std::string &host_dir, const std::string &cp_name)
{
    if (is_valid_83(cp_upper(cp_name))) return; // its own short name
    pin_aliases(host_dir, cp_to_host(cp_name));
}

bool entry_of(const std::string &host_dir, const std::string &host_name, dir_entry &out)
{
    auto t = dir_table_of(host_dir);
    if (!t) return false;
    auto it = t->by_host.find(host_name);
    if (it == t->by_host.end()) return false;
    out = t->entries[it->second];
    return true;
}

} // namespace fs
