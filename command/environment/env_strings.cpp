// The strings of an environment block: sizes, walks, finding, reading and
// changing variables, the trailing strings.
#include <cstring>

#include "env_layout.h"
#include "country_case.h"
#include "environment.h"
#include "talmora/env_block.h"

namespace {

// Finds, reads and changes the strings of a block, each call taking a fresh env_view of it.
// Lookups give the offset of a "NAME=value" string, which holds only until the next change to the
// variables. Changes to variables edit a copy of the list and write it back through env_rewrite,
// so a change that does not fit leaves the block as it was. env_set builds on these to delete,
// replace or append, while the trailing strings are handled through their count word.
constexpr uint32_t max_assignment = 32765; // name + value

// Both texts must hold at least n characters; env_lookup_name ensures it by passing only strings
// longer than the name.
bool upper_equal(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (nls_upcase_char(x) != nls_upcase_char(y)) return false;
    }
    return true;
}

// The NUL is a real character of the result: "A" and "1" give four characters, ready to be placed
// among the block's strings.
std::string assignment(const char *name, const char *value) { return std::string(name) + '=' + value + '\0'; }

} // namespace

int32_t env_used(uint16_t segment)
{
    env_view v;
    return env_view_of(segment, v) ? int32_t(v.used) : -1;
}

int32_t env_total_used(uint16_t segment)
{
    env_view v;
    return env_view_of(segment, v) ? int32_t(v.total) : -1;
}

uint32_t env_free_bytes(uint16_t segment)
{
    env_view v;
    // 0 means either a full block or one that cannot be read.
    return env_view_of(segment, v) ? v.size - v.total : 0;
}

uint32_t env_string_size(uint16_t segment, uint32_t offset)
{
    env_view v;
    if (!env_view_of(segment, v) || offset >= v.size) return 0;
    const void *nul = std::memchr(v.bytes + offset, 0, v.size - offset);
    // The size includes the NUL, so an empty string gives 1 and 0 is left to mean failure.
    return nul ? uint32_t(static_cast<const uint8_t *>(nul) - (v.bytes + offset)) + 1 : 0;
}

std::string env_string_at(uint16_t segment, uint32_t offset)
{
    uint32_t n = env_string_size(segment, offset);
    if (!n) return "";
    env_view v;
    // The result needs no test, since env_string_size has just read the same block successfully.
    env_view_of(segment, v);
    return std::string(reinterpret_cast<const char *>(v.bytes + offset), n - 1);
}

int env_for_each(uint16_t segment, env_callback callback, void *argument)
{
    env_view v;
    if (!env_view_of(segment, v)) return -1;
    for (uint32_t at = 0; at < v.vars_end;) {
        // A non-zero result from the callback ends the walk and is passed on. The callback
        // receives the real segment, even when the caller gave 0.
        if (int r = callback(argument, v.segment, at)) return r;
        // The callback may print (or read) but not change the block; read
        // it again all the same, so a changed block cannot lead the walk out.
        if (!env_view_of(v.segment, v) || at >= v.vars_end) break;
        at += env_string_size(v.segment, at);
    }
    return 0;
}

int32_t env_find(uint16_t segment, const char *name)
{
    env_view v;
    size_t len = name ? std::strlen(name) : 0;
    if (!len || !env_view_of(segment, v)) return -1;
    for (uint32_t at = 0; at < v.vars_end;) {
        const char *s = reinterpret_cast<const char *>(v.bytes + at);
        size_t n = std::strlen(s); // ends inside the block: env_view_of checked it
        // The length test keeps s[len] inside the string, and the '=' test stops PATH from
        // matching PATHEXT=. Case matters here; env_lookup_name handles other spellings.
        if (n > len && s[len] == '=' && std::memcmp(s, name, len) == 0) return int32_t(at);
        at += uint32_t(n + 1);
    }
    return -1;
}

// Walks the whole list to collect flags, so that duplicates are noticed as well. Looking up "path"
// when the block holds "Path=C:\" changes name to "Path" and returns env_lookup_nocase.
int env_lookup_name(uint16_t segment, std::string &name)
{
    if (name.empty()) return env_lookup_no_name;
    env_view v;
    if (!env_view_of(segment, v)) return env_lookup_no_environment;
    int flags = 0;
    std::string first_nocase;
    size_t len = name.size();
    for (uint32_t at = 0; at < v.vars_end;) {
        const char *s = reinterpret_cast<const char *>(v.bytes + at);
        size_t n = std::strlen(s);
        if (n > len && s[len] == '=') {
            if (std::memcmp(s, name.data(), len) == 0)
                flags |= (flags & env_lookup_exact) ? env_lookup_second_exact : env_lookup_exact;
            else if (upper_equal(s, name.data(), len)) {
                if (flags & env_lookup_nocase)
                    flags |= env_lookup_second_nocase;
                else {
                    flags |= env_lookup_nocase;
                    // Only the first spelling is kept; later ones just set
                    // env_lookup_second_nocase.
                    first_nocase.assign(s, len);
                }
            }
        }
        at += uint32_t(n + 1);
    }
    if (!flags) return env_lookup_not_found;
    // An exact match wins over other spellings even if it comes later in the block.
    if (!(flags & env_lookup_exact)) name = first_nocase;
    return flags;
}

bool env_get_in(uint16_t segment, const char *name, std::string &value)
{
    int32_t at = env_find(segment, name);
    if (at < 0) return false;
    std::string s = env_string_at(segment, uint32_t(at));
    value = s.substr(std::strlen(name) + 1);
    return true;
}

bool env_get(const char *name, std::string &value)
{
    if (!name) return false;
    // Works on a copy because the lookup may replace it with the stored spelling, which env_get_in
    // needs for its exact search.
    std::string stored = name;
    if (env_lookup_name(0, stored) & 7) return false;
    return env_get_in(0, stored.c_str(), value);
}

bool env_get_dup(const char *name, std::string &value) { return env_get(name, value); }

int env_insert_at(uint16_t segment, uint32_t offset, const char *name, const char *value)
{
    env_view v;
    if (!name || !value || !env_view_of(segment, v)) return 1;
    size_t n = std::strlen(name) + std::strlen(value);
    // The 2 stands for the '=' and the NUL: "A" and "1" need 4 free bytes, and exactly 4 is
    // enough.
    if (n > max_assignment || n + 2 > v.size - v.total) return 1;
    // An offset in the middle of a string would split that variable in two; vars_end is allowed
    // for appending.
    if (offset != v.vars_end && !env_is_string_start(v, offset)) return 1;
    std::string vars = env_vars_of(v);
    vars.insert(offset, assignment(name, value));
    return env_rewrite(v, vars) ? 0 : 1;
}

int env_append(uint16_t segment, const char *name, const char *value)
{
    env_view v;
    if (!env_view_of(segment, v)) return 1;
    return env_insert_at(segment, v.vars_end, name, value);
}

// A null value deletes the string, and a null name keeps the stored one. 0 is success.
int env_replace_at(uint16_t segment, uint32_t offset, const char *name, const char *value)
{
    env_view v;
    if (!env_view_of(segment, v) || !env_is_string_start(v, offset)) return 1;
    std::string old = env_string_at(segment, offset);
    size_t eq = old.find('=');
    // A string without '=' has no name to keep and gets a result of its own, whether it was to be
    // changed or deleted.
    if (eq == std::string::npos) return 51;
    std::string vars = env_vars_of(v);
    if (!value) {
        vars.erase(offset, old.size() + 1);
        return env_rewrite(v, vars) ? 0 : 1;
    }
    // The temporary from substr lives until the end of this statement, and assignment copies it
    // before then.
    std::string now = assignment(name ? name : old.substr(0, eq).c_str(), value);
    if (now.size() - 2 > max_assignment) return 1;
    // A string that grows must fit in the free bytes (exactly is enough).
    if (now.size() > old.size() + 1 && now.size() - (old.size() + 1) > v.size - v.total) return 1;
    // Both lengths count the NUL. Replacing "A=1" by "A=123" swaps 4 characters for 6 and so needs
    // 2 free bytes.
    vars.replace(offset, old.size() + 1, now);
    return env_rewrite(v, vars) ? 0 : 1;
}

int env_delete_at(uint16_t segment, uint32_t offset)
{
    env_view v;
    if (!env_view_of(segment, v) || !env_is_string_start(v, offset)) return 1;
    std::string vars = env_vars_of(v);
    vars.erase(offset, env_string_size(segment, offset));
    return env_rewrite(v, vars) ? 0 : 1;
}

// Returns 1 for a variable replaced or deleted, 3 for one added, 2 when there was nothing to
// delete, 0 when the change failed, 4 without a readable environment and -1 without a name. The
// name must match in case.
int env_set(uint16_t segment, const char *name, const char *value)
{
    if (!name || !*name) return -1;
    env_view v;
    if (!env_view_of(segment, v)) return 4;
    int32_t at = env_find(segment, name);
    if (at >= 0) {
        if (!value) return env_delete_at(segment, uint32_t(at)) == 0 ? 1 : 0;
        return env_replace_at(segment, uint32_t(at), nullptr, value) == 0 ? 1 : 0;
    }
    if (!value) return 2;
    return env_append(segment, name, value) == 0 ? 3 : 0;
}

int env_strings_count(uint16_t segment, int delta)
{
    env_view v;
    if (!env_view_of(segment, v)) return -1;
    // A delta of 0 just reads the count. A result outside 0 to 65,535 is refused before anything
    // is written.
    int count = int(v.count) + delta;
    if (count < 0 || count > 0xFFFF) return -1;
    // Only the count word changes, not the strings. A raised count makes the next env_view_of
    // expect that many strings behind it.
    v.bytes[v.count_at] = uint8_t(count);
    v.bytes[v.count_at + 1] = uint8_t(count >> 8);
    return count;
}

uint32_t env_after_strings(uint16_t segment, unsigned n)
{
    env_view v;
    // Strings are numbered from 1, and 0 is the failure result. For n = 3 the walk skips two
    // strings and returns where the third begins.
    if (!env_view_of(segment, v) || n == 0 || n > v.count) return 0;
    uint32_t at = v.count_at + env_block::count_bytes;
    for (unsigned k = 1; k < n; k++) at += env_string_size(segment, at);
    return at;
}

int env_clear_tail(uint16_t segment)
{
    // Adds the negated count to reach 0. For an unreadable block the inner call gives -1 and the
    // outer one fails too, so the result is 1.
    return env_strings_count(segment, -int(env_strings_count(segment, 0))) == 0 ? 0 : 1;
}
