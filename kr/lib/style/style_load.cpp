// Choosing and loading the style of the current editor's file.
#include <cstring>
#include <string>

#include "app_facts.h"
#include "dos_layer.h"
#include "edit.h"
#include "ini.h"
#include "style.h"
#include "talmora/memory.h"

namespace {

// Picks a rule set by the extension of the current editor's file, compiles it on the stack and
// moves the result into a far heap block that style_rules then owns. The old block is freed only
// after the new one is there, so a load that returns -1 leaves the previous rules in place.
mem::far_ptr far_of(const void *host)
{
    const uint8_t *base = mem::at_linear(0, 1);
    const uint32_t linear = uint32_t(static_cast<const uint8_t *>(host) - base);
    return mem::make_far(uint16_t(linear >> 4), uint16_t(linear & 15));
}

} // namespace

int style_load()
{
    edit_object &o = *current_edit;
    const char *name = o.file_name ? path_file_name(o.file_name) : "";
    const char *dot = std::strrchr(name, '.');
    // MAIN.CPP gives the key CPP; a name with no dot, such as MAKEFILE, is its own key.
    const char *key = dot ? dot + 1 : name;
    std::string style = "default";
    if (*key)
        if (const char *v = ini_read_entry("Style", key, ini_path)) style = v;
    char dir[full_path_bytes], path[full_path_bytes];
    uint8_t rules[style_buffer_size];
    // When a path_join fails, the block still gets this single zero byte.
    unsigned size = 1;
    rules[0] = 0;
    if (path_join(dir, sizeof dir, config_directory, "style") && path_join(path, sizeof path, dir, style.c_str()))
        size = style_compile(path, rules, sizeof rules, o.highlight_attribute, o.highlight_fill);
    const mem::far_ptr block = far_malloc(size);
    uint8_t *host = is_null(block) ? nullptr : mem::at(block, size);
    if (!host) return -1;
    std::memcpy(host, rules, size);
    style_free(o);
    o.style_rules = reinterpret_cast<const style_rule *>(host);
    return 0;
}

void style_free(edit_object &o)
{
    if (!o.style_rules) return;
    far_free(far_of(o.style_rules));
    o.style_rules = nullptr;
}
