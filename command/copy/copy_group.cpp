// Copying one group: every match of its first name, each source opened
// before the destination is touched, the data written to a new file beside
// the destination that takes its place only when the copy succeeded.
#include <cstring>

#include "copy.h"
#include "file_services.h"
#include "find_record.h"
#include "full_paths.h"
#include "input_loop.h"
#include "loop_state.h"
#include "messages.h"
#include "path_names.h"
#include "path_reports.h"
#include "shell.h"
#include "stream_helpers.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

namespace {

// Copies one '+'-joined group. copy_group chooses between writing a new destination and appending
// to the group's own head; copy_one then walks the matches of the first name, derives the file
// names of each pass and asks about overwriting; copy_pass handles one match. A pass opens its
// sources first, writes to a temporary file, an appended file or a device, and renames or undoes
// at the end. A failure comes back as 0 and ends the remaining matches.
struct open_source {
    std::string name;
    uint16_t flags = 0;
    int handle = -1;
    bool device = false;
    bool text = false;
    uint32_t size = 0;
};

// Owns the source handles of one pass: copy_pass has many early returns, and the destructor closes
// whatever was opened by then, also when open_all stops halfway. A copy of this struct would close
// the handles twice.
struct open_sources {
    std::vector<open_source> list;
    ~open_sources()
    {
        for (open_source &s : list)
            if (s.handle >= 0) dos::close(uint16_t(s.handle));
    }
};

bool exists_for_reading(const std::string &name)
{
    int h = open_checked(name, open_read);
    if (h < 0) return false;
    dos::close(uint16_t(h));
    return true;
}

// A name that cannot be opened counts as no device, so a destination that does not exist yet is
// handled as a file.
bool is_device_path(const std::string &name)
{
    int h = open_checked(name, open_read);
    if (h < 0) return false;
    bool device = handle_is_device(uint16_t(h));
    dos::close(uint16_t(h));
    return device;
}

// Every source of the pass opened, or message 60 for the first that is not.
bool open_all(const std::vector<std::string> &names, const copy_source *sources, open_sources &out)
{
    for (size_t i = 0; i < names.size(); ++i) {
        open_source s;
        s.name = names[i];
        s.flags = sources[i].flags;
        s.handle = open_checked(s.name, open_read);
        if (s.handle < 0) {
            show_error(60, s.name);
            return false;
        }
        s.device = handle_is_device(uint16_t(s.handle));
        // /A makes a source text, and so does a device without /B; a file without a switch is
        // copied as binary.
        s.text = (s.flags & copy_ascii) || (s.device && !(s.flags & copy_binary));
        uint32_t end = 0, start = 0;
        // Seeking to the end yields the length; the second seek must go back to 0, or the copy
        // would start at the end. A device keeps size 0.
        if (!s.device && dos::seek(uint16_t(s.handle), 2, 0, end) == 0) {
            s.size = end;
            dos::seek(uint16_t(s.handle), 0, 0, start);
        }
        out.list.push_back(s);
    }
    return true;
}

// A name for the new file in the destination's directory.
int create_beside(const std::string &destination, std::string &temp)
{
    size_t cut = destination.find_last_of("\\/:");
    std::string dir = cut == std::string::npos ? "" : destination.substr(0, cut + 1);
    static unsigned serial = 0;
    for (int tries = 0; tries < 64; ++tries) {
        char name[16];
        // PSP 1234h with serial 5 gives CP123405.$$$. The serial lives on between calls, so a
        // retry or the next file tries another name.
        std::snprintf(name, sizeof name, "CP%06X.$$$", (unsigned(dos::get_psp()) << 8 | (serial++ & 0xFF)) & 0xFFFFFF);
        temp = dir + name;
        int h = create_new_file(temp, 0);
        if (h >= 0) return h;
        if (last_dos_error != dos::error_file_exists && last_dos_error != dos::error_access_denied) break;
    }
    return -1;
}

// Text: everything up to the first Ctrl-Z, each LF that has no CR before it
// written as CR LF. 0, 1 read error, 2 write error, 3 stopped, 4 no buffer.
int copy_text(uint16_t destination, uint16_t source)
{
    std::vector<uint8_t> in;
    if (largest_buffer(in)) return 4;
    // Each LF can become two bytes, so 32767 bytes in give at most 65534 out, which still fits the
    // 16-bit count of one DOS write.
    if (in.size() > 32767) in.resize(32767);
    std::vector<uint8_t> out;
    out.reserve(in.size() * 2);
    bool after_cr = false;
    for (;;) {
        uint16_t got = 0;
        if (dos::read(source, in.data(), uint16_t(in.size()), got)) return 1;
        if (got == 0) return 0;
        out.clear();
        bool end = false;
        for (uint16_t i = 0; i < got; ++i) {
            uint8_t c = in[i];
            if (c == 0x1A) {
                end = true;
                break;
            }
            if (c == '\n' && !after_cr) out.push_back('\r');
            out.push_back(c);
            // Kept across reads: a CR ending one buffer and an LF starting the next are still one
            // line end, and no second CR is added.
            after_cr = c == '\r';
        }
        uint16_t written = 0;
        if (!out.empty()
            && (dos::write(destination, out.data(), uint16_t(out.size()), written) || written != out.size()))
            return 2;
        if (end) return 0;
        if (check_ctrl_break(break_check_command)) return 3;
    }
}

// Room for size bytes on the destination's drive, as DOS reports it.
bool room_for(const std::string &destination, uint32_t size)
{
    std::string full = full_path_from(destination);
    if (full.size() < 2 || full[1] != ':') return true;
    dos::ext_free_space x = {};
    std::string root = full.substr(0, 2) + "\\";
    if (dos::lfn_free_space(root.c_str(), x) == 0) return x.free_bytes() >= size;
    uint16_t spc = 0, free_clusters = 0, bps = 0, total = 0;
    // Clearing bit 20h makes the letter a capital: 'c' becomes 'C', and 'C' - 'A' + 1 is drive 3.
    uint8_t drive = uint8_t((full[0] & ~0x20) - 'A' + 1);
    if (dos::free_space(drive, spc, free_clusters, bps, total) != 0) return true;
    // 36h's counts stop at FFFFh: a clamped count says nothing about the room.
    return free_clusters == 0xFFFF || uint64_t(spc) * bps * free_clusters >= size;
}

enum pass_result { pass_failed = 0, pass_done = 1 };

// One pass: the sources (already named for this match) into destination.
int copy_pass(const std::string &destination, const std::vector<std::string> &names, const copy_source *sources,
              copy_mode mode)
{
    open_sources opened;
    if (!open_all(names, sources, opened)) return pass_failed;

    bool dest_device = is_device_path(destination);
    std::string target = destination; // what is written: the destination itself, or a new file beside it
    int handle = -1;
    uint32_t appended_at = 0;
    bool replacing = false;
    if (dest_device) {
        handle = open_checked(destination, open_write);
    } else if (mode == copy_append) {
        handle = open_checked(destination, open_read_write);
        if (handle >= 0 && dos::seek(uint16_t(handle), 2, 0, appended_at)) {
            dos::close(uint16_t(handle));
            handle = -1;
        }
    } else {
        // An existing destination must take writing before anything is made.
        if (path_attributes(short_name(destination)) & path_is_file) {
            // A file that refuses writing, such as a read-only one, is reported here, before time
            // is spent on a copy that could not replace it.
            int probe = open_checked(destination, open_write);
            if (probe < 0) {
                show_error(60, destination);
                return pass_failed;
            }
            dos::close(uint16_t(probe));
            replacing = true;
        }
        handle = create_beside(destination, target);
    }
    if (handle < 0) {
        show_error(60, destination);
        return pass_failed;
    }
    const uint16_t out = uint16_t(handle);

    // On failure: the new file goes, an appended destination gets its old length back.
    auto fail = [&](bool closed = false) {
        // Seeks to the old length and cuts there: a 100-byte file with 40 bytes appended returns
        // to 100. closed is for calls after the close, when the handle must not be used again.
        if (mode == copy_append && !dest_device) {
            uint32_t pos = 0;
            if (!closed && dos::seek(out, 0, int32_t(appended_at), pos) == 0) truncate_here(out);
        }
        if (!closed) dos::close(out);
        // The names differ only when create_beside made a file, so a device or an appended file is
        // not deleted.
        if (target != destination) dos::delete_file(short_name(target).c_str());
        return pass_failed;
    };

    for (size_t i = 0; i < opened.list.size(); ++i) {
        open_source &s = opened.list[i];
        show_message(113, s.name, i == 0 && mode == copy_write ? "=>" : "=>>", destination);
        crt::fflush(crt::c_stdout); // before data that may go to the console
        const uint16_t in = uint16_t(s.handle);
        if (s.text) {
            int r = copy_text(out, in);
            if (r == 1) show_error(61, s.name);
            if (r == 2) show_error(62, destination);
            if (r == 4) show_error(17);
            if (r) return fail();
        } else {
            // For one file copied to a new file the length is known, so it is reserved before any
            // data moves and lack of room shows up at once. The zero-byte write at offset s.size
            // sets the file's length in DOS; the last seek returns to the start.
            bool sized = opened.list.size() == 1 && mode == copy_write && !s.device && !dest_device;
            if (sized) {
                uint32_t pos = 0;
                uint16_t written = 0;
                bool room = room_for(destination, s.size) && dos::seek(out, 0, int32_t(s.size), pos) == 0
                    && dos::write(out, "", 0, written) == 0 && dos::seek(out, 0, 0, pos) == 0;
                if (!room) {
                    show_error(240, destination, (unsigned long)s.size);
                    return fail();
                }
            }
            int r = copy_blocks(out, in, s.size, s.device);
            if (r == blocks_read_failed) show_error(61, s.name);
            if (r == blocks_write_failed) show_error(62, destination);
            if (r == blocks_failed) show_error(66);
            if (r) return fail();
            // Cuts at the place the copy reached, in case the source gave fewer bytes than its
            // length promised.
            if (sized && truncate_here(out)) {
                show_error(62, destination);
                return fail();
            }
        }
        if (check_ctrl_break(break_check_command)) return fail();
    }

    const open_source &last = opened.list.back();
    // Tests the flag and not text: a console source without /A is read as text but gets no Ctrl-Z.
    // copy_text leaves out the source's own, so the mark is not doubled.
    if (last.flags & copy_ascii) {
        uint16_t written = 0;
        if (dos::write(out, "\x1A", 1, written) || written != 1) {
            show_error(62, destination);
            return fail();
        }
    }
    // The destination takes over the source's time. This comes after the last write, which would
    // stamp the file anew, and while the handle is still open.
    if (opened.list.size() == 1 && !last.device && !dest_device) {
        uint16_t time = 0, date = 0;
        if (dos::get_file_time(uint16_t(last.handle), time, date) == 0) dos::set_file_time(out, time, date);
    }
    if (dos::close(out)) {
        show_error(62, destination);
        return fail(true);
    }
    if (target == destination) return pass_done;
    // The copy is whole: it takes the destination's place, under the name
    // the destination has on the disk (its long name where there is one, so
    // a copy onto LONGNA~1.TXT keeps "Long name.txt").
    std::string final_name = destination;
    std::string long_form;
    // Asked for before the delete, since the long name can only be looked up while the file
    // exists.
    if (replacing && dos::lfn_truename(short_name(destination).c_str(), 2, long_form) == 0) final_name = long_form;
    if (replacing && dos::delete_file(short_name(destination).c_str())) {
        show_error(62, destination);
        return fail(true);
    }
    const std::string temp = short_name(target);
    // The second rename runs only when the long-name call fails, as it does on a DOS without long
    // names.
    if (dos::lfn_rename(temp.c_str(), final_name.c_str()) && rename_lfn(temp, destination)) {
        // The old destination is gone: the new file stays, under its own name.
        show_error(62, destination);
        return pass_failed;
    }
    return pass_done;
}

bool has_wildcards(const std::string &name) { return name.find_first_of("*?") != std::string::npos; }

} // namespace

// The bare name of each match fills the patterns: for *.TXT+*.DAT to *.ALL, the match A.TXT gives
// the sources A.TXT and A.DAT and the destination A.ALL. The first failure ends the loop with 0;
// matches copied before it stay.
int copy_one(const std::string &destination, const std::string &first_name, const copy_source *sources, size_t count,
             copy_mode mode)
{
    find_record found = {};
    bool searching = has_wildcards(first_name);
    std::string current;
    if (searching) {
        // These attributes leave out hidden files, system files and directories.
        if (find_first(first_name, found, dos::attr_readonly | dos::attr_archive)) {
            show_error(13, first_name);
            return 0;
        }
    } else {
        fixed_parts parts;
        path_split_fixed(first_name, parts);
        current = parts.name + parts.ext;
    }
    int result = 1;
    for (;;) {
        if (searching) current = found.name;
        std::string dest_name = wildcard_target(destination, current);
        if (dest_name.empty()) {
            result = 0;
            break;
        }
        std::vector<std::string> names;
        bool ok = true;
        for (size_t i = 0; i < count && ok; ++i) {
            std::string n = wildcard_target(sources[i].name, current);
            if (n.empty()) {
                ok = false;
                break;
            }
            // A source must not also be the destination. When appending, the head is not among the
            // sources, so A+B+A onto A is still caught by its second A.
            int same = same_file(n, dest_name);
            if (same == 255) {
                ok = false;
            } else if (same) {
                show_error(33, dest_name);
                ok = false;
            }
            names.push_back(n);
        }
        if (!ok) {
            result = 0;
            break;
        }
        bool skip = false;
        if (interactive_line && mode == copy_write && !copy_now.overwrite && exists_for_reading(dest_name)
            && !is_device_path(dest_name)) {
            if (!exists_for_reading(names.back())) {
                show_error(60, names.back());
                result = 0;
                break;
            }
            int answer = ask_user(117, dest_name);
            // No skips this match only. All holds for the rest of the COPY, later groups included,
            // because copy_now is reset only at its start. Other answers except Yes end the copy.
            if (answer == answer_no)
                skip = true;
            else if (answer == answer_all)
                copy_now.overwrite = 1;
            else if (answer != answer_yes) {
                result = 0;
                break;
            }
        }
        if (!skip) {
            if (check_ctrl_break(break_check_command) || !copy_pass(dest_name, names, sources, mode)) {
                result = 0;
                break;
            }
        }
        if (!searching || find_next(found)) break;
    }
    // The loop is left only by break, so a search that was opened is closed here on failure too.
    if (searching) find_close(found);
    return result;
}

// With A+B onto A the head is already in place, so only B is copied, appended to A. A alone onto A
// is refused. The group must hold at least one source, since its front is read unchecked.
int copy_group(const copy_source_group &group, const std::string &destination)
{
    int same = same_file(group.front().name, destination);
    if (same == 255) return 0;
    if (same) {
        if (group.size() == 1) {
            show_error(33, destination);
            return 0;
        }
        return copy_one(destination, group[1].name, group.data() + 1, group.size() - 1, copy_append);
    }
    return copy_one(destination, group.front().name, group.data(), group.size(), copy_write);
}
