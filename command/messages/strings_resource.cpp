// The strings resource: walking the appended resources and loading the
// messages into their DOS block.
#include "strings_resource.h"

#include <cstring>
#include <vector>

#include "builtin_texts.h"
#include "memory_blocks.h"
#include "messages.h"
#include "resource_format.h"
#include "shell.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

// Keeps the message texts in one DOS block that is loaded on first use. strings_load tries a
// parked block, then walks the resources at the end of the shell's file, where
// strings_load_resource checks the data and publishes segment and count together. If that yields
// nothing, the user is asked for another file until a load succeeds or the answer is empty. The
// hook table lets other code replace where the file is, how an answer is read and how a parked
// block is fetched. After strings_release the next lookup loads again.
uint16_t strings_segment = 0;
uint16_t strings_count = 0;
// 1 while a load may start; strings_load holds it at 0 during its work, so a nested call returns 0
// at once.
uint8_t strings_guard = 1;
uint8_t strings_parked = 0;
uint8_t keep_messages = 0;
std::string strings_location;
// Index of the three extension letters in the file name, 0 for none.
unsigned strings_swp_position = 0;

namespace {

std::string default_location() { return strings_location.empty() ? machine::program_name() : strings_location; }

// Found a strings resource of version 3: the shell's file test.
int accept_version_3(uint16_t, uint16_t version, uint32_t, uint16_t, void *) { return version == 3 ? 1 : 0; }

// The location changes only after all three tests pass; a refused name leaves the old one in
// force.
int default_set_location(const char *name)
{
    uint16_t handle = 0, info = 0;
    if (dos::open(name, 0, handle)) {
        show_error(60, name);
        return 1;
    }
    bool device = dos::ioctl_get_info(handle, info) == 0 && (info & dos::info_device);
    dos::close(handle);
    if (device) {
        show_error(243, name);
        return 2;
    }
    if (resource_walk(name, resource_strings, accept_version_3, nullptr) != 1) {
        show_error(244, name);
        return 3;
    }
    strings_location = name;
    // The position was an index into the old name and would hit the wrong letters in the new one.
    strings_swp_position = 0;
    return 0;
}

// Gives -1 only when input ends before any character was stored: AB without a line end is still a
// line. Characters beyond max are read and dropped, so they do not spill into the next line.
int default_read_line(std::string &line, unsigned max)
{
    line.clear();
    for (;;) {
        uint8_t c = 0;
        uint16_t got = 0;
        if (dos::read(0, &c, 1, got) || got == 0) return line.empty() ? -1 : 0;
        if (c == '\n') return 0;
        if (c == '\r') continue;
        if (line.size() < max) line += char(c);
    }
}

// Leaves the status untouched, so strings_load goes on to the file.
uint16_t no_parked_block(int &) { return 0; }

} // namespace

strings_hook_table strings_hooks = {default_location, default_set_location, default_read_line, no_parked_block};

// Returns -1 when the file cannot be opened, the callback's value once that is nonzero, else 0,
// also when the chain breaks off. The handle belongs to the walk; a callback may read from it but
// must not close it.
int resource_walk(const char *file, uint16_t type, resource_callback callback, void *user)
{
    if (!file || !*file) return -1;
    uint16_t handle = 0;
    if (dos::open(file, 0, handle)) return -1;
    uint32_t pos = 0;
    int result = 0;
    if (dos::seek(handle, 2, 0, pos) == 0) {
        while (pos > resource_trailer_size) {
            uint8_t bytes[resource_trailer_size];
            uint32_t at = 0;
            uint16_t got = 0;
            if (dos::seek(handle, 0, int32_t(pos - resource_trailer_size), at)
                || dos::read(handle, bytes, sizeof bytes, got) || got != sizeof bytes)
                break;
            resource_trailer t;
            // The length comes from the file, so it is checked before the subtraction below, which
            // would otherwise wrap.
            if (!resource_trailer_read(bytes, t) || t.length > pos - resource_trailer_size) break;
            // pos now marks the start of this resource's data and the end of the one before: 1000
            // with a length of 200 becomes 784.
            pos -= resource_trailer_size + t.length;
            if (type != resource_any && t.type != type) continue;
            if (dos::seek(handle, 0, int32_t(pos), at)) break;
            if ((result = callback(t.type, t.version, t.length, handle, user)) != 0) break;
        }
    }
    dos::close(handle);
    return result;
}

std::string strings_file_name()
{
    std::string name = strings_hooks.location();
    // With VESK.COM and position 5, VESK.SWP is preferred if it exists and is no directory.
    if (strings_swp_position && strings_swp_position + 3 <= name.size()) {
        std::string swp = name;
        swp.replace(strings_swp_position, 3, "SWP");
        uint16_t attr = 0;
        if (dos::get_attributes(swp.c_str(), attr) == 0 && !(attr & dos::attr_directory)) return swp;
    }
    return name;
}

int strings_walk(uint16_t type, resource_callback callback, void *user)
{
    std::string name = strings_file_name();
    return resource_walk(name.c_str(), type, callback, user);
}

int stream_read_far(mem::far_ptr buffer, uint16_t length, uint16_t handle)
{
    uint8_t *to = mem::at(buffer, length);
    if (!to) return -1;
    uint16_t got = 0;
    // A short read counts as a failure, so the caller never keeps a partly filled block.
    if (dos::read(handle, to, length, got) || got != length) return -1;
    return 0;
}

uint16_t block_alloc_shell(uint32_t bytes, uint16_t mode)
{
    // The upper-memory bits are removed here for every caller when data must stay low.
    if (keep_data_low) mode &= uint16_t(~(block_upper_first | block_upper_only));
    uint32_t paragraphs = bytes_to_paragraphs(bytes);
    if (paragraphs > 0xFFFF) return 0;
    return block_alloc_tagged(uint16_t(paragraphs), mode);
}

// Returns 1 on every path to stop the walk at the first strings resource; the real outcome goes
// through user into the caller's status.
int strings_load_resource(uint16_t, uint16_t, uint32_t length, uint16_t handle, void *user)
{
    int &status = *static_cast<int *>(user);
    status = strings_bad_size;
    if (length < strings_header_size || length > 0xFFFF) return 1;
    uint8_t head[strings_header_size];
    uint16_t got = 0;
    if (dos::read(handle, head, sizeof head, got) || got != sizeof head) {
        status = strings_read_error;
        return 1;
    }
    if (memcmp(head, strings_magic, strings_magic_size)) {
        status = strings_bad_magic;
        return 1;
    }
    uint32_t count = uint32_t(head[22] | head[23] << 8), text_bytes = uint32_t(head[24] | head[25] << 8);
    uint32_t size = 4 * count + text_bytes;
    // As length is at most 0xFFFF, passing this test also means that size fits 16 bits and one
    // segment.
    if (size > length - strings_header_size) return 1;
    // A resource without messages still gets a block, so it counts as loaded and every id takes
    // its fall-back.
    uint16_t seg = block_alloc_shell(size ? size : 1, block_upper_first | block_last_fit);
    if (!seg) {
        status = strings_no_memory;
        return 1;
    }
    mem::far_ptr block = mem::make_far(seg, 0);
    if (size && stream_read_far(block, uint16_t(size), handle)) {
        dos::free(seg);
        status = strings_read_error;
        return 1;
    }
    // Every entry must lie inside the texts and end in a NUL before any
    // lookup trusts it: the file may be any file that carries the magic.
    uint8_t *index = mem::at(block, size);
    if (size && (!index || strings_index_check(index, count, index + 4 * count, text_bytes))) {
        dos::free(seg);
        return 1;
    }
    for (uint32_t id = 0; id < count; id++) {
        uint16_t off = uint16_t(index[4 * id] | index[4 * id + 1] << 8);
        uint16_t len = uint16_t(index[4 * id + 2] | index[4 * id + 3] << 8);
        // Offsets are rebased from the text area to the block: with 3 entries the index takes 12
        // bytes, so offset 5 becomes 17. This must follow the check, which expects the old form.
        if (len) off = uint16_t(off + 4 * count);
        index[4 * id] = uint8_t(off);
        index[4 * id + 1] = uint8_t(off >> 8);
    }
    strings_segment = seg;
    strings_count = uint16_t(count);
    status = strings_ok;
    return 1;
}

void strings_release()
{
    if (strings_segment) dos::free(strings_segment);
    strings_segment = 0;
    strings_count = 0;
}

uint16_t strings_load()
{
    if (strings_segment) return strings_segment;
    if (!strings_guard) return 0; // a message asked for while loading gets its fall-back
    strings_guard = 0;
    for (;;) {
        int status = strings_none;
        if (strings_parked) strings_segment = strings_hooks.fetch_parked(status);
        // When fetching the parked block ran out of memory, the file is not tried in this round.
        if (!strings_segment && status != strings_no_memory)
            strings_walk(resource_strings, strings_load_resource, &status);
        if (status == strings_no_memory) crt::puts(builtin_out_of_memory);
        if (strings_segment) break;
        std::string ask = format_message(builtin_message_245, nullptr, 0);
        crt::fwrite(ask.data(), 1, ask.size(), crt::c_stdout);
        crt::fflush(crt::c_stdout);
        std::string answer;
        // the end of input counts as an empty answer, so this never loops on it
        if (strings_hooks.read_line(answer, 128) < 0 || answer.empty()) break;
        // The result is not needed: after a refusal the next round tries the old location and asks
        // again.
        strings_hooks.set_location(answer.c_str());
    }
    strings_guard = 1;
    return strings_segment;
}
