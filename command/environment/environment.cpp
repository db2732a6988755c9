// Looking up and setting variables in the shell's environment block.
#include "environment.h"

#include <cstring>
#include <vector>

#include "memory_blocks.h"
#include "shell.h"
#include "talmora/dos.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace {

// The block's variables, its trailing part (count word and strings) and its size.
struct env_image {
    std::vector<std::string> vars;
    // Kept as raw bytes, count word included, so a rewrite puts it back unchanged behind the
    // variables.
    std::string tail;
    uint32_t size = 0;
};

// Copies the block into img and changes nothing in memory. On false, img may be half filled and
// must not be used.
bool read_image(uint16_t seg, env_image &img)
{
    img.size = block_bytes(seg);
    // Blocks come in whole paragraphs, so 0xFFFF cannot be a true size; it is the capped figure
    // for a full 64 KB.
    if (img.size == 0xFFFF) img.size = 0x10000;
    const uint8_t *p = mem::at(mem::make_far(seg, 0), img.size);
    if (!p || img.size < 3) return false;
    uint32_t i = 0;
    while (i < img.size && p[i]) {
        uint32_t start = i;
        while (i < img.size && p[i]) i++;
        // A string with no NUL before the block's end makes the whole block unreadable.
        if (i >= img.size) return false;
        img.vars.emplace_back(reinterpret_cast<const char *>(p + start), i - start);
        i++;
    }
    i++; // the empty string
    if (i + 2 > img.size) return true;
    uint32_t tail_start = i;
    uint16_t count = uint16_t(p[i] | p[i + 1] << 8);
    i += 2;
    // The block's end stops this walk too, so a wild count cannot lead it outside.
    for (uint16_t n = 0; n < count && i < img.size; n++) {
        while (i < img.size && p[i]) i++;
        i++;
    }
    // An unterminated last string leaves i one past the end.
    if (i > img.size) i = img.size;
    img.tail.assign(reinterpret_cast<const char *>(p + tail_start), i - tail_start);
    return true;
}

// Builds the whole image first and compares it with the block's size, so an image that is too
// large leaves memory untouched. The rest of the block is filled with zeros.
bool write_image(uint16_t seg, const env_image &img)
{
    std::string bytes;
    for (const std::string &v : img.vars) bytes += v + '\0';
    if (img.vars.empty()) bytes += '\0';
    bytes += '\0';
    bytes += img.tail.empty() ? std::string(2, '\0') : img.tail;
    if (bytes.size() > img.size) return false;
    bytes.resize(img.size, '\0');
    return mem::write_bytes(mem::make_far(seg, 0), bytes.data(), bytes.size());
}

// Folds a-z only; other bytes must match exactly. The size test comes first so that var[len]
// exists.
bool same_name_nocase(const std::string &var, const char *name, size_t len)
{
    if (var.size() <= len || var[len] != '=') return false;
    for (size_t i = 0; i < len; i++) {
        unsigned char a = static_cast<unsigned char>(var[i]), b = static_cast<unsigned char>(name[i]);
        if (a >= 'a' && a <= 'z') a = uint8_t(a - 32);
        if (b >= 'a' && b <= 'z') b = uint8_t(b - 32);
        if (a != b) return false;
    }
    return true;
}

} // namespace

uint16_t env_current() { return psp::env(dos::get_psp()); }

bool env_get(const char *name, std::string &value)
{
    uint16_t seg = env_current();
    env_image img;
    size_t len = name ? std::strlen(name) : 0;
    if (!seg || !len || !read_image(seg, img)) return false;
    const std::string *found = nullptr;
    // An exact match ends the search, while the first match ignoring case is only held in reserve.
    // With "Path=A" before "PATH=B", "PATH" gives B and "path" gives A.
    for (const std::string &v : img.vars) {
        if (v.compare(0, len + 1, std::string(name) + '=') == 0) {
            found = &v;
            break;
        }
        if (!found && same_name_nocase(v, name, len)) found = &v;
    }
    if (!found) return false;
    value = found->substr(len + 1);
    return true;
}

// Edits a copy and writes it back whole. A replaced variable moves to the end, and one stored in
// another case stays beside the new one.
int env_set(uint16_t segment, const char *name, const char *value)
{
    if (!name || !*name) return -1;
    uint16_t seg = segment ? segment : env_current();
    env_image img;
    if (!seg || !read_image(seg, img)) return 4;
    std::string prefix = std::string(name) + '=';
    int result = value ? 3 : 2;
    for (size_t i = 0; i < img.vars.size(); i++)
        if (img.vars[i].compare(0, prefix.size(), prefix) == 0) {
            img.vars.erase(img.vars.begin() + long(i));
            result = 1;
            break;
        }
    if (value) img.vars.push_back(prefix + value);
    // Nothing was removed, so the block need not be written.
    if (result == 2) return 2;
    return write_image(seg, img) ? result : 0;
}

// Counts what write_image would store. "A=B" with a zero count word takes 4 + 1 + 2 = 7 bytes,
// leaving 9 of 16.
uint32_t env_free_bytes(uint16_t segment)
{
    uint16_t seg = segment ? segment : env_current();
    env_image img;
    if (!seg || !read_image(seg, img)) return 0;
    uint32_t used = 1 + uint32_t(img.tail.empty() ? 2 : img.tail.size());
    for (const std::string &v : img.vars) used += uint32_t(v.size() + 1);
    if (img.vars.empty()) used++;
    return used < img.size ? img.size - used : 0;
}

int env_grow(uint16_t segment, uint32_t bytes)
{
    uint16_t seg = segment ? segment : env_current();
    if (!seg) return 1;
    uint32_t size = block_bytes(seg);
    if (size == 0xFFFF) return 1;
    uint32_t paragraphs = bytes_to_paragraphs(size + bytes);
    if (paragraphs > 0x1000) return 1; // an environment stays below 64 KB
    if (block_resize(seg, uint16_t(paragraphs)) == 0) return 0;
    // It cannot grow where it is: a new block takes the contents, and the
    // PSP points at it when it was the current environment.
    uint16_t moved = block_alloc_tagged(uint16_t(paragraphs), block_upper_first | block_last_fit);
    if (!moved) return 1;
    uint8_t *to = mem::at(mem::make_far(moved, 0), paragraphs * 16);
    const uint8_t *from = mem::at(mem::make_far(seg, 0), size);
    if (!to || !from) {
        dos::free(moved);
        return 1;
    }
    std::memset(to, 0, paragraphs * 16);
    std::memcpy(to, from, size);
    // The PSP is switched before the old block is freed, so it does not point at released memory.
    if (seg == env_current()) psp::set_env(dos::get_psp(), moved);
    dos::free(seg);
    return 0;
}

int env_resize_to(uint16_t segment, uint32_t bytes)
{
    uint16_t seg = segment ? segment : env_current();
    if (!seg) return 1;
    uint32_t size = block_bytes(seg);
    // An unreadable block reports 0 free, so it counts as fully used and is not shrunk.
    uint32_t used = size - env_free_bytes(seg);
    if (bytes < used) bytes = used; // the strings are never cut off
    uint32_t paragraphs = bytes_to_paragraphs(bytes);
    // With 256 bytes held and 96 used, a request for 50 becomes 96, or 6 paragraphs, and shrinks
    // in place; one for 512 asks env_grow for 256 more, which may move the block.
    if (paragraphs * 16 > size) return env_grow(seg, paragraphs * 16 - size);
    return block_resize(seg, uint16_t(paragraphs));
}
