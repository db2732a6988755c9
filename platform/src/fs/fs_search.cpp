// Searches: find first/next through the DTA (8.3 names, DOS wildcard rules,
// attribute rules, the volume label) and the long-name find handles. Each
// search runs on a snapshot taken when it starts, so renaming while
// searching never shows a file twice.
#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <map>

#include "fs_attrs.h"
#include "fs_error_lists.h"
#include "fs_resolve.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace fs {

namespace {

// One matched name with all that either search service reports, taken when the search starts, so a
// find next needs no further look at the host. Times are kept both packed and in seconds because
// the long-name calls pick their date format on each call.
struct found {
    uint8_t attr;
    uint16_t time, date, atime, adate, ctime, cdate;
    uint64_t size;
    int64_t mtime_s, atime_s, ctime_s;
    std::string short_name, long_name;
};

// results stays fixed once the search is stored, and next is the index of the entry the following
// find next returns. The first entry is handed out at once, so a stored search starts at 1.
struct search {
    uint32_t id;
    std::vector<found> results;
    size_t next = 0;
};

// The limit works differently for the two kinds: a new DTA search pushes out the oldest ones,
// while a new long-name search is refused, since its callers hold handles that must stay valid.
constexpr size_t max_searches = 128;
constexpr size_t max_held = 200000; // names held by unfinished DTA searches
std::deque<search> searches;        // DTA searches, oldest first
uint32_t next_search_id = 1;
std::map<uint16_t, search> lfn_searches;
uint16_t next_lfn_handle = 1;

// Meaningful only once dta_set is true. Read it through get_dta(), which picks the default on
// first use.
mem::far_ptr dta_ptr;
bool dta_set = false;

// Marks a DTA as filled by write_dta. dta_search looks for it before it reads the id bytes behind
// it.
const uint8_t dta_magic[4] = {'T', 'F', 'S', 'D'};

// ---- matching ---------------------------------------------------------------

// A name in the 11-byte FCB form, or a pattern with '*' spread to '?'.
void to_fcb(const std::string &name, bool pattern, char out[11])
{
    std::memset(out, ' ', 11);
    // These two names are nothing but dots, so splitting them at a dot would lose part of them.
    if (name == "." || name == "..") {
        std::memcpy(out, name.data(), name.size());
        return;
    }
    size_t dot = pattern ? name.find('.') : name.rfind('.');
    std::string n = dot == std::string::npos ? name : name.substr(0, dot);
    std::string e = dot == std::string::npos ? "" : name.substr(dot + 1);
    auto fill = [pattern](const std::string &part, char *dst, size_t width) {
        for (size_t i = 0, o = 0; i < part.size() && o < width; ++i) {
            // The rest of the field turns into '?' and whatever follows the '*' in that part is
            // ignored: "A*B.TXT" selects the same names as "A*.TXT".
            if (pattern && part[i] == '*') {
                while (o < width) dst[o++] = '?';
                break;
            }
            dst[o++] = char(cp_upper(uint8_t(part[i])));
        }
    };
    fill(n, out, 8);
    fill(e, out + 8, 3);
}

// pat must come from to_fcb with pattern set. A '?' also matches the blank padding, so "A?.TXT"
// finds A.TXT. A pattern without a dot keeps a blank extension, so "*" finds README but not
// README.TXT.
bool fcb_match(const char pat[11], const std::string &short_name)
{
    char name[11];
    to_fcb(short_name, false, name);
    for (int i = 0; i < 11; ++i)
        if (pat[i] != '?' && pat[i] != name[i]) return false;
    return true;
}

// Long-name matching: '*' any run (dots included), '?' one character, case
// ignored; "*.*" and a trailing ".*" also match names without a dot.
bool glob(const char *p, const char *s)
{
    // Pattern and name advance together until a '*', where the rest of the pattern is tried
    // against each remaining tail of the name by recursion.
    for (; *p; ++p, ++s) {
        if (*p == '*') {
            while (p[1] == '*') ++p;
            if (!p[1]) return true;
            for (; *s; ++s)
                if (glob(p + 1, s)) return true;
            return glob(p + 1, s);
        }
        if (!*s) return false;
        if (*p != '?' && cp_upper(uint8_t(*p)) != cp_upper(uint8_t(*s))) return false;
    }
    return !*s;
}

bool long_match(const std::string &pattern, const std::string &name)
{
    if (glob(pattern.c_str(), name.c_str())) return true;
    // For a name without a dot the ".*" is cut off and the match repeated: "*.*" becomes "*" and
    // finds README, and "READ.*" becomes "READ" and finds READ but not README.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
        return glob(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

// ---- snapshots ----------------------------------------------------------------

void fill_times(found &f, const struct stat &st)
{
    f.size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    f.mtime_s = st.st_mtime;
    f.atime_s = st.st_atime;
    // The creation time is given as the modification time, because the host's st_ctime records the
    // last inode change, not creation.
    f.ctime_s = st.st_mtime;
    pack_time(st.st_mtime, f.time, f.date);
    pack_time(st.st_atime, f.atime, f.adate);
    f.ctime = f.time;
    f.cdate = f.date;
}

// A device has no host file to take times from, so it gets the machine's current clock and a size
// of 0.
found device_found(uint8_t id)
{
    found f{};
    f.attr = dos::attr_device;
    time_t now = time_t(machine::clock_now());
    pack_time(now, f.time, f.date);
    f.atime = f.ctime = f.time;
    f.adate = f.cdate = f.date;
    f.mtime_s = f.atime_s = f.ctime_s = now;
    f.short_name = f.long_name = device_name(id);
    return f;
}

bool label_found(const drive_entry &d, found &f)
{
    if (!d.has_label || !d.label[0]) return false;
    f = found{};
    f.attr = dos::attr_volume;
    std::string l = d.label;
    f.long_name = l;
    // The label takes the 8.3 form with a dot after the eighth character: "MYDISKLABEL" is
    // reported as "MYDISKLA.BEL". A label of eight characters or fewer gets no dot.
    f.short_name = l.size() > 8 ? l.substr(0, 8) + "." + l.substr(8) : l;
    struct stat st;
    // The label carries the times of the drive's root directory; they stay zero when it cannot be
    // read.
    if (stat(d.root, &st) == 0) fill_times(f, st);
    f.size = 0;
    return true;
}

// Entry of a directory snapshot; false for a dangling link.
bool entry_found(const std::string &dir, const dir_entry &e, found &f)
{
    std::string path = dir == "/" ? "/" + e.host : dir + "/" + e.host;
    struct stat st;
    // stat follows links, so a link shows the size and times of its target.
    if (stat(path.c_str(), &st) != 0) return false;
    f = found{};
    f.attr = dos_attributes(path, st, e.host);
    fill_times(f, st);
    f.short_name = e.short_name;
    f.long_name = e.long_name;
    return true;
}

// The one entry a search without wildcards names.
bool exact_entry(const dos_target &t, found &f)
{
    dir_entry e;
    return t.exists && !t.is_root() && entry_of(t.dir_host, t.host_name, e) && entry_found(t.dir_host, e, f);
}

// Appends "." and ".." to out, both with the times of dir itself. A drive root has neither. The
// callers still filter them by name, and by attribute.
bool dot_entries(const std::string &dir, bool is_root, std::vector<found> &out)
{
    if (is_root) return false;
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return false;
    for (const char *n : {".", ".."}) {
        found f{};
        f.attr = dos::attr_directory;
        fill_times(f, st);
        f.short_name = f.long_name = n;
        out.push_back(f);
    }
    return true;
}

// The directory and the name pattern of a search path.
dos::err target_of(const char *spec, dos_target &t)
{
    dos::err e = resolve(spec, rf_wildcards, t);
    if (e) return e;
    if (t.is_root() && t.exists) return dos::error_path_not_found; // "C:\" names no files
    return 0;
}

// The reserved bytes tie the DTA to its snapshot: byte 0 is the drive plus 1, bytes 1 to 4 the
// mark, bytes 5 to 8 the search id. find_next reads them back, so this layout and dta_search must
// change together.
void write_dta(const search &s, const found &f, int drive)
{
    dos::dta_record rec{};
    rec.reserved[0] = uint8_t(drive + 1);
    std::memcpy(rec.reserved + 1, dta_magic, 4);
    std::memcpy(rec.reserved + 5, &s.id, 4);
    rec.attr = f.attr;
    rec.time = f.time;
    rec.date = f.date;
    // The field has 32 bits: a file of 5 GB is reported as 0xFFFFFFFF, not as its low 32 bits,
    // which would look like a 1 GB file.
    rec.size = f.size > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(f.size);
    std::snprintf(rec.name, sizeof rec.name, "%s", f.short_name.c_str());
    if (uint8_t *p = mem::at(dos::get_dta(), sizeof rec)) std::memcpy(p, &rec, sizeof rec);
}

void fill_find_data(const found &f, uint16_t format, dos::lfn_find_data &out)
{
    out = dos::lfn_find_data{};
    out.attr = f.attr;
    auto stamp = [format](uint16_t time, uint16_t date, int64_t secs) -> uint64_t {
        // Format 1 puts the packed time in the low word and the packed date in the next one. Any
        // other value gives the 100 ns count, in which second 0 of 1970 is 116444736000000000.
        if (format == 1) return uint64_t(time) | (uint64_t(date) << 16);
        // 100 ns units since 1601-01-01.
        return uint64_t(secs + 11644473600LL) * 10000000ULL;
    };
    out.creation_time = stamp(f.ctime, f.cdate, f.ctime_s);
    out.access_time = stamp(f.atime, f.adate, f.atime_s);
    out.write_time = stamp(f.time, f.date, f.mtime_s);
    out.size_high = uint32_t(f.size >> 32);
    out.size_low = uint32_t(f.size);
    std::snprintf(out.long_name, sizeof out.long_name, "%s", f.long_name.c_str());
    // An empty short name tells the caller that the long name is already the 8.3 name.
    if (f.long_name != f.short_name) std::snprintf(out.short_name, sizeof out.short_name, "%s", f.short_name.c_str());
}

// Finds the search the current DTA belongs to. The result is null when the DTA bears no mark or
// its search was finished or pushed out. The pointer holds only until searches is changed.
search *dta_search()
{
    uint8_t *p = mem::at(dos::get_dta(), sizeof(dos::dta_record));
    if (!p || std::memcmp(p + 1, dta_magic, 4) != 0) return nullptr;
    uint32_t id;
    std::memcpy(&id, p + 5, 4);
    for (auto &s : searches)
        if (s.id == id) return &s;
    return nullptr;
}

void drop_search(uint32_t id)
{
    for (auto it = searches.begin(); it != searches.end(); ++it)
        if (it->id == id) {
            searches.erase(it);
            return;
        }
}

} // namespace

} // namespace fs

namespace dos {

using namespace fs;

// Searches are identified by what their DTA contains, so a program can switch between several DTAs
// and continue a separate search in each.
void set_dta(mem::far_ptr dta)
{
    dta_ptr = dta;
    dta_set = true;
}

mem::far_ptr get_dta()
{
    if (!dta_set) {
        // At program start the DTA is PSP:80h; a process without a PSP gets
        // a small block of its own.
        uint16_t psp = machine::psp();
        if (psp) {
            dta_ptr = psp::tail_record(psp);
        } else {
            uint16_t seg = 0, largest = 0;
            if (alloc(8, seg, largest) == 0) dta_ptr = mem::make_far(seg, 0);
        }
        dta_set = true;
    }
    return dta_ptr;
}

// Collects all matches first, in the order label, then device or dot entries and directory
// entries. The first goes to the DTA, and the rest are kept for find_next.
err find_first(const char *spec, uint16_t attr)
{
    dos_target t;
    err e = target_of(spec, t);
    if (e) return finish(e, errors_of::find_first);
    search s;
    s.id = next_search_id++;
    drive_entry *d = drive(t.drive);
    uint8_t mask = uint8_t(attr);
    bool label_only = mask == attr_volume;
    found f;
    if (label_only || (mask & attr_volume)) {
        // A search for the volume attribute alone finds the label from whatever directory the path
        // names; mixed with other attributes it appears only in the drive's root.
        if (label_found(*d, f) && (label_only || t.dir_rel.empty())) {
            char pat[11];
            to_fcb(t.name, true, pat);
            if (has_wildcards(t.name) || label_only) s.results.push_back(f);
        }
    }
    if (!label_only) {
        if (t.device) {
            s.results.push_back(device_found(t.device));
        } else {
            char pat[11];
            to_fcb(t.name, true, pat);
            bool exact = !has_wildcards(t.name); // one lookup, not a walk
            // These attributes hide an entry unless the caller asks for them; read-only and
            // archive never do. With mask 0x10 ordinary files and directories are found, but a
            // hidden directory (0x12) is not.
            const uint8_t hsd = attr_hidden | attr_system | attr_directory;
            std::vector<found> dots;
            if ((mask & attr_directory) && dot_entries(t.dir_host, t.dir_rel.empty(), dots))
                for (auto &x : dots)
                    if (fcb_match(pat, x.short_name)) s.results.push_back(x);
            auto table = exact ? nullptr : dir_table_of(t.dir_host);
            if (!exact && !table) return fail(dos::error_path_not_found, errors_of::find_first);
            if (exact && exact_entry(t, f) && !((f.attr & hsd) & ~(mask & hsd))) s.results.push_back(f);
            for (const auto &entry : table ? table->entries : std::vector<dir_entry>{}) {
                // The name is tested first because entry_found makes a host call for each entry.
                if (!fcb_match(pat, entry.short_name)) continue;
                if (!entry_found(t.dir_host, entry, f)) continue;
                if ((f.attr & hsd) & ~(mask & hsd)) continue;
                s.results.push_back(f);
            }
        }
    }
    if (s.results.empty()) return fail(dos::error_no_more_files, errors_of::find_first);
    write_dta(s, s.results[0], t.drive);
    s.next = 1;
    // A single result is not stored: find_next then finds no search for the id in the DTA and
    // reports no more files.
    if (s.results.size() > 1) {
        // Searches a program never finished are dropped, oldest first, when
        // there are too many or they hold too many names.
        size_t held = s.results.size();
        // held starts with the new search. With old ones of 90000 and 60000 names and a new one of
        // 80000, the sum is 230000; dropping the oldest leaves 140000, which fits. A new search
        // above the limit by itself pushes out all others and is still kept.
        for (const auto &old : searches) held += old.results.size();
        while (!searches.empty() && (searches.size() >= max_searches || held > max_held)) {
            held -= searches.front().results.size();
            searches.pop_front();
        }
        searches.push_back(std::move(s));
    }
    return 0;
}

err find_next()
{
    search *s = dta_search();
    if (!s || s->next >= s->results.size()) {
        if (s) drop_search(s->id);
        return fail(dos::error_no_more_files);
    }
    uint8_t *p = mem::at(get_dta(), 1);
    // write_dta rewrites the whole record and adds 1 to the drive, so the drive is first read back
    // from the DTA and reduced by 1.
    write_dta(*s, s->results[s->next++], p ? p[0] - 1 : 0);
    // The snapshot goes as soon as its last entry is delivered; s must not be used after this.
    if (s->next >= s->results.size()) drop_search(s->id);
    return 0;
}

err lfn_find_first(const char *spec, uint8_t allowed, uint8_t required, uint16_t date_format, lfn_find_data &found_out,
                   uint16_t &search_handle)
{
    int dn = drive_of_path(spec);
    if (dn >= 0 && drive(dn)->no_lfn) return lfn_unsupported;
    dos_target t;
    err e = target_of(spec, t);
    if (e) return finish(e, errors_of::find_first);
    search s;
    const uint8_t ignored = attr_readonly | attr_archive;
    auto wanted = [&](uint8_t a) {
        // An entry passes when it has no attribute outside allowed, read-only and archive aside,
        // and has all of required. With allowed 0x12 and required 0x10, only directories pass,
        // hidden ones included.
        return (a & ~allowed & ~ignored & dos::attr_searchable) == 0 && (a & required) == required;
    };
    found f;
    if ((allowed & attr_volume) && t.dir_rel.empty() && label_found(*drive(t.drive), f) && wanted(f.attr)
        && long_match(t.name, f.long_name))
        s.results.push_back(f);
    if (t.device) {
        s.results.push_back(device_found(t.device));
    } else {
        std::vector<found> dots;
        if (dot_entries(t.dir_host, t.dir_rel.empty(), dots))
            for (auto &x : dots)
                if (wanted(x.attr) && long_match(t.name, x.long_name)) s.results.push_back(x);
        bool exact = !has_wildcards(t.name);
        auto table = exact ? nullptr : dir_table_of(t.dir_host);
        if (!exact && !table) return fail(dos::error_path_not_found, errors_of::find_first);
        if (exact && exact_entry(t, f) && wanted(f.attr)) s.results.push_back(f);
        for (const auto &entry : table ? table->entries : std::vector<dir_entry>{}) {
            // Either name may match, so a pattern written for the alias works too, and an entry
            // matching by both is still added once.
            if (!long_match(t.name, entry.long_name) && !long_match(t.name, entry.short_name)) continue;
            if (!entry_found(t.dir_host, entry, f) || !wanted(f.attr)) continue;
            s.results.push_back(f);
        }
    }
    if (s.results.empty()) return fail(dos::error_no_more_files, errors_of::find_first);
    // With the count held below the limit, the loop that follows always finds a free handle. It
    // skips 0 and, after the counter wraps, handles still in use.
    if (lfn_searches.size() >= max_searches) return fail(dos::error_too_many_open_files);
    while (lfn_searches.count(next_lfn_handle) || next_lfn_handle == 0) ++next_lfn_handle;
    search_handle = next_lfn_handle++;
    fill_find_data(s.results[0], date_format, found_out);
    s.next = 1;
    // Unlike a DTA search, this is stored even with a single result, because the caller needs a
    // valid handle to continue and to close.
    lfn_searches[search_handle] = std::move(s);
    return 0;
}

err lfn_find_next(uint16_t search_handle, uint16_t date_format, lfn_find_data &found_out)
{
    auto it = lfn_searches.find(search_handle);
    if (it == lfn_searches.end()) return fail(dos::error_invalid_handle);
    search &s = it->second;
    // Reaching the end keeps the search and its handle; only lfn_find_close frees them.
    if (s.next >= s.results.size()) return fail(dos::error_no_more_files);
    fill_find_data(s.results[s.next++], date_format, found_out);
    return 0;
}

err lfn_find_close(uint16_t search_handle)
{
    if (!lfn_searches.erase(search_handle)) return fail(dos::error_invalid_handle);
    return 0;
}

} // namespace dos
