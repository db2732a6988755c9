// The style compiler on any style file, and the colouring of the file's own
// first lines by the rules it gives. The list must stay inside the buffer,
// each rule of a known kind with its words ended inside it; the file may
// include itself; colouring touches only the painted cells.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "edit.h"
#include "fs/fs.h"
#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "machine_state.h"
#include "startup.h"
#include "style.h"

namespace {

void check_list(const uint8_t *list, unsigned size)
{
    FUZZ_CHECK(size >= 1 && size <= style_buffer_size);
    unsigned at = 0;
    while (list[at]) {
        FUZZ_CHECK(list[at] <= style_range);
        at += 2;
        FUZZ_CHECK(at < size);
        while (list[at]) {
            while (at < size && list[at]) at++;
            FUZZ_CHECK(at < size);
            at++;
            FUZZ_CHECK(at < size);
        }
        at++;
        FUZZ_CHECK(at < size);
    }
    FUZZ_CHECK(at + 1 == size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    machine::reset_local(machine::layout_settings{});
    if (fs::init_fresh_machine("/nonexistent/probe") != 0) std::abort();
    long_names_active = 0x71;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::put_file("SELF", data, size);
    std::vector<uint8_t> list(style_buffer_size + 16, 0xEE);
    uint8_t attribute = 0x07, fill = ' ';
    const unsigned n = style_compile("C:\\SELF", list.data(), style_buffer_size, attribute, fill);
    check_list(list.data(), n);
    FUZZ_CHECK(list[style_buffer_size] == 0xEE);

    // The file's first lines as an editor's text, coloured by its own rules.
    constexpr unsigned line_size = 128, lines = 8;
    std::vector<char> store(line_size * lines, 0);
    const std::string text(reinterpret_cast<const char *>(data), size);
    size_t from = 0;
    for (unsigned i = 0; i < lines && from < text.size(); i++) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string l = text.substr(from, std::min<size_t>(end - from, line_size - 1));
        std::memcpy(&store[i * line_size], l.c_str(), strnlen(l.c_str(), line_size - 1));
        from = end + 1;
    }
    edit_object o{};
    o.text = store.data();
    o.flags = edit_store_allocated | edit_syntax;
    o.line_size = line_size;
    o.capacity = lines;
    o.line_count = lines;
    o.style_rules = reinterpret_cast<const style_rule *>(list.data());
    current_edit = &o;
    for (unsigned i = 0; i < lines; i++) {
        bios::cell cells[style_cells + 1];
        cells[style_cells] = bios::cell{0xAB, 0xCD};
        const char *line = &store[i * line_size];
        style_color_line(i, cells, line, unsigned(std::strlen(line)));
        FUZZ_CHECK(cells[style_cells].ch == 0xAB && cells[style_cells].attr == 0xCD);
    }
    current_edit = nullptr;
    return 0;
}
