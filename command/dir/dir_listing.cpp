// Listing one directory (and, with /S, its subdirectories): the header,
// the entries shown at once or collected and sorted in runs, the totals.
#include <algorithm>
#include <cstring>
#include <vector>

#include "dir_entries.h"
#include "dir_state.h"
#include "input_loop.h"
#include "memory_blocks.h"
#include "message_errors.h"
#include "messages.h"
#include "shell.h"
#include "talmora/crt.h"
#include "talmora/memory.h"

namespace {

// One DOS block of 64 KB holds a run of entries; only the index is sorted.
constexpr uint16_t sort_block_paragraphs = 4096;
constexpr size_t sort_run = 1489;
constexpr size_t path_buffer = 270;
constexpr char descript_name[] = "DESCRIPT.ION";

struct sort_memory {
    uint16_t block = 0;
    std::vector<uint16_t> index;
    size_t used = 0;

    bool take()
    {
        if (dir_sort_failed || !dir_opts.sort_word()) return false;
        index.reserve(sort_run);
        block = block_alloc_tagged(sort_block_paragraphs, block_first_fit);
        if (!block) {
            report_dos_alloc_failed();
            dir_sort_failed = true;
            return false;
        }
        return true;
    }
    ~sort_memory()
    {
        if (block) block_free(block);
    }
    mem::far_ptr slot(size_t i) const { return mem::make_far(block, uint16_t(i * sizeof(dos::dta_record))); }
    dos::dta_record get(size_t i) const
    {
        dos::dta_record e{};
        mem::read_bytes(slot(i), &e, sizeof e);
        return e;
    }
    void put(const dos::dta_record &e) { mem::write_bytes(slot(used++), &e, sizeof e); }
};

// Sorts the collected run and shows it: 0 or 3.
int dir_show_sorted(sort_memory &sort, dir_listing &listing)
{
    sort.index.resize(sort.used);
    for (size_t i = 0; i < sort.used; i++) sort.index[i] = uint16_t(i);
    // entries that compare equal keep the order the search gave them
    std::stable_sort(sort.index.begin(), sort.index.end(),
                     [&](uint16_t a, uint16_t b) { return dir_compare(sort.get(a), sort.get(b)) < 0; });
    int result = status_done;
    for (uint16_t i : sort.index)
        if ((result = dir_show_entry(listing, sort.get(i))) != status_done) break;
    sort.used = 0;
    return result;
}

bool passes_filter(const dos::dta_record &e) { return (e.attr & dir_opts.attr_mask) == dir_opts.attr_required; }

void show_header(const std::string &dir)
{
    if (dir_opts.bare) return;
    dir_end_line();
    std::string shown = dir.size() > 3 ? dir.substr(0, dir.size() - 1) : dir;
    show_message(dir_opts.subdirs ? 131 : 132, shown);
    dir_count_line();
    crt::fputc('\n', crt::c_stdout);
    dir_count_line();
}

bool is_subdirectory(const dos::dta_record &e)
{
    return (e.attr & dos::attr_directory) && std::strcmp(e.name, ".") && std::strcmp(e.name, "..");
}

// The entries of this directory: 0, 3 interrupted. When the search was the
// one /S makes for the subdirectories ("*.*", directories included), their
// names are kept in subdirs, so the directory is read once.
int list_entries(const std::string &dir, const std::string &pattern, dir_counts &own, bool &any,
                 std::vector<std::string> *subdirs)
{
    sort_memory sort;
    bool sorting = sort.take();
    dir_listing listing;
    listing.dir = dir;
    listing.descriptions = crt::fopen((dir + descript_name).c_str(), "rb");
    int result = status_done;
    dos::dta_record e;
    for (int r = dir_find_first(dir + pattern, dir_opts.search_attr, e); r == 0; r = dir_find_next(e)) {
        if (subdirs && is_subdirectory(e)) subdirs->push_back(e.name);
        if (!passes_filter(e)) continue;
        if (!any) show_header(dir);
        any = true;
        if (check_ctrl_break(break_check_command)) {
            result = status_interrupted;
            break;
        }
        if (e.attr & dos::attr_directory) {
            own.dirs++;
        } else {
            own.files++;
            own.bytes += e.size;
        }
        if (!sorting) {
            if ((result = dir_show_entry(listing, e)) != status_done) break;
            continue;
        }
        sort.put(e);
        if (sort.used == sort_run && (result = dir_show_sorted(sort, listing)) != status_done) break;
    }
    // the last run is shown while the descriptions are still open
    if (result == status_done && sorting && sort.used) result = dir_show_sorted(sort, listing);
    if (listing.descriptions) crt::fclose(listing.descriptions);
    if (result == status_done && dir_opts.wide && listing.wide_column) {
        crt::fputc('\n', crt::c_stdout);
        dir_count_line();
    }
    return result;
}

} // namespace

int dir_list_directory(const std::string &dir, const std::string &pattern, dir_counts &counts)
{
    dir_counts own;
    bool any = false;
    std::vector<std::string> subdirs;
    bool one_search = dir_opts.subdirs && pattern == "*.*" && (dir_opts.search_attr & dos::attr_directory);
    int result = list_entries(dir, pattern, own, any, one_search ? &subdirs : nullptr);
    if (result == status_done) {
        if (any)
            dir_file_totals(own.files, own.bytes);
        else if (!dir_opts.subdirs) {
            report_file_not_found();
            result = status_failed;
        }
    }
    if (result == status_done && dir_opts.subdirs) {
        if (!one_search) {
            dos::dta_record e;
            for (int r = dir_find_first(dir + "*.*", uint8_t(dir_opts.search_attr | dos::attr_directory), e); r == 0;
                 r = dir_find_next(e))
                if (is_subdirectory(e)) subdirs.push_back(e.name);
        }
        for (std::string &name : subdirs) {
            if (result != status_done) break;
            if (dir_opts.lower)
                for (char &c : name)
                    if (c >= 'A' && c <= 'Z') c = char(c + 32);
            std::string sub = dir + name + "\\";
            // the subdirectory with its pattern or DESCRIPT.ION must fit the path buffer
            if (sub.size() + std::max(pattern.size(), sizeof descript_name - 1) >= path_buffer) {
                report_name_too_long(sub.c_str());
                continue;
            }
            result = dir_list_directory(sub, pattern, own);
        }
    }
    counts.dirs += own.dirs;
    counts.files += own.files;
    counts.bytes += own.bytes;
    return result;
}
