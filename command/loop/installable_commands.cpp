// Installable commands: resident handlers on the multiplex interrupt (2Fh
// AE00h asks, AE01h runs) may take a command before the shell looks it up.
#include <algorithm>
#include <cstring>

#include "input_loop.h"
#include "loop_state.h"
#include "memory_blocks.h"
#include "message_errors.h"
#include "shell.h"
#include "talmora/dos.h"
#include "talmora/installable_command.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

// The work buffer as the interface lays it out.
using namespace installable_command;
// Offers a command to resident handlers through one work buffer in a DOS block. The name and line
// are laid out there, the multiplex interrupt is called to ask and, if a handler claims the
// command, to run it, and both strings are then read back into the caller's. The dispatcher stops
// on result 1 and on 2 goes on with the changed text.
constexpr uint16_t line_capacity = line_capacity_at, line_length = line_length_at, line_text = line_at,
                   line_guard = guard_at;
constexpr uint16_t name_capacity = name_capacity_at, name_length = name_length_at, name_text = name_at;
constexpr uint16_t buffer_bytes = installable_command::bytes;
// A longer line's CR would land on the guard byte: such lines are not offered.
constexpr size_t max_offered_line = 254;

// Owns one DOS block and frees it on every way out, including the exception that shell_fatal
// throws. Segment 0 means nothing is held. A copy would free the same block twice.
struct dos_block {
    uint16_t seg = 0;
    ~dos_block()
    {
        if (seg) dos::free(seg);
    }
};

// Clearing the buffer first also sets the guard byte to 0, the value checked after the calls. The
// caller has limited the line to 254 bytes, so its length fits one byte.
void fill_buffer(uint8_t *b, const std::string &name, const std::string &line)
{
    std::memset(b, 0, buffer_bytes);
    b[line_capacity] = 0xFF;
    b[line_length] = uint8_t(line.size());
    std::memcpy(b + line_text, line.data(), line.size());
    // The CR is not counted in the length byte: "DIR /W" stores 6 and has its CR at text offset 6.
    b[line_text + line.size()] = '\r';
    b[name_capacity] = 0xFF;
    size_t n = std::min<size_t>(name.size(), name_field);
    b[name_length] = uint8_t(n);
    std::memset(b + name_text, ' ', name_field);
    std::memcpy(b + name_text, name.data(), n);
}

} // namespace

int installable_command_check(std::string &name, std::string &line)
{
    // Returning 0 here, as when no block can be had, leaves both strings untouched and the normal
    // lookup goes on.
    if (line.size() > max_offered_line) return 0;
    dos_block block;
    block.seg = block_alloc_tagged(uint16_t(bytes_to_paragraphs(buffer_bytes)), block_keep_strategy);
    uint8_t *b = block.seg ? mem::at(mem::make_far(block.seg, 0), buffer_bytes) : nullptr;
    if (!b) return 0;
    fill_buffer(b, name, line);

    dos::regs r;
    r.ax = 0xAE00;
    r.dx = 0xFFFF;
    // The negated length as a 16-bit value: 6 characters give FFFAh.
    r.cx = uint16_t(-int(line.size()));
    r.bx = line_capacity;
    r.si = name_length;
    r.di = 0;
    r.ds = r.es = block.seg;
    int result = 0;
    // The run call is made only after a handler has answered FFh in AL.
    if (machine::call_interrupt(0x2F, r) && (r.ax & 0xFF) == 0xFF) {
        r.ax = 0xAE01;
        machine::call_interrupt(0x2F, r);
        // A name length set to zero tells that the handler did the work itself.
        result = b[name_length] == 0 ? 1 : 2;
    }
    // Checked before anything is read back, even when no handler claimed the command.
    if (b[line_capacity] != 0xFF || b[line_guard] != 0) shell_fatal(5);

    // The length byte may have been changed by a handler, so it is held to the name field.
    size_t n = std::min<size_t>(b[name_length], name_field);
    std::string new_name(reinterpret_cast<const char *>(b + name_text), n);
    while (!new_name.empty() && new_name.back() == ' ') new_name.pop_back();
    size_t len = b[line_length];
    std::string new_line(reinterpret_cast<const char *>(b + line_text), len);
    size_t cr = new_line.find('\r');
    // A CR ends the line even when the length byte counts further.
    if (cr != std::string::npos) new_line.resize(cr);
    name = new_name;
    line = new_line;
    return result;
}
