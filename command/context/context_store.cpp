// The context store: numbered entries per tag, their counters, and the rule
// that makes room by dropping the oldest history or directory-stack lines.
#include "context_store.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "context_near_copy.h"
#include "environment.h"
#include "message_errors.h"
#include "talmora/crt.h"
#include "talmora/memory.h"

uint16_t context_segment = 0;

context_tag_counters context_counters[last_tag + 1] = {
    {0, 0, 0, 0}, {0, 0, 0, 0},      {256, 0, 0, 0},    {256, 0, 0, 0},
    {5, 0, 0, 0}, {0xFFFF, 0, 0, 0}, {0xFFFF, 0, 0, 0}, {1024, 0, 0, 0},
};

namespace {

constexpr unsigned highest_number = 0xFFFF;

bool is_context_tag(uint8_t tag) { return tag >= first_tag && tag <= last_tag; }

// The string at offset, which the walk over the block has found whole.
const char *string_at(uint16_t segment, uint32_t offset)
{
    return reinterpret_cast<const char *>(mem::at(mem::make_far(segment, uint16_t(offset)), 1));
}

// A numbered entry of tag: its first byte is the tag, its second no '='.
bool is_numbered_entry(const char *s, uint8_t tag)
{
    return static_cast<unsigned char>(s[0]) == tag && s[1] && s[1] != '=';
}

struct key_search {
    const char *key;
    size_t key_len;
    long offset = -1;
};

int match_key(void *arg, uint16_t segment, uint32_t offset)
{
    auto *k = static_cast<key_search *>(arg);
    const char *s = string_at(segment, offset);
    if (std::strncmp(s, k->key, k->key_len) != 0 || s[k->key_len] != '=') return 0;
    k->offset = offset;
    return 1;
}

// Offset of the string whose key is key, or -1.
long find_key(const char *key)
{
    key_search k{key, std::strlen(key)};
    env_for_each(context_segment, match_key, &k);
    return k.offset;
}

void subtract_used(uint8_t tag, unsigned bytes)
{
    context_tag_counters &c = context_counters[tag];
    c.used = bytes > c.used ? 0 : uint16_t(c.used - bytes);
}

// Deletes the string at offset from the block and from the tag's bytes.
void delete_string(uint8_t tag, const char *key, long offset)
{
    unsigned size = unsigned(env_string_size(context_segment, uint32_t(offset)));
    if (env_set(context_segment, key, nullptr) == 1) subtract_used(tag, size);
}

bool holds_entries(const context_tag_counters &c) { return c.highest > c.last_removed; }

// The tag to drop an old entry from: history or directory stack, only when
// over its limit and holding entries; the larger ratio, history on a tie.
int eviction_candidate()
{
    const context_tag_counters &h = context_counters[tag_history];
    const context_tag_counters &d = context_counters[tag_dir_stack];
    bool take_h = h.used > h.limit && holds_entries(h);
    bool take_d = d.used > d.limit && holds_entries(d);
    if (take_h && take_d) return context_ratio(d) > context_ratio(h) ? tag_dir_stack : tag_history;
    if (take_h) return tag_history;
    if (take_d) return tag_dir_stack;
    return 0;
}

// Removes the oldest entry of tag (a number without an entry removes nothing).
void evict_oldest(uint8_t tag)
{
    context_tag_counters &c = context_counters[tag];
    c.last_removed++;
    std::string key = context_key(tag, c.last_removed);
    long offset = find_key(key.c_str());
    if (offset >= 0) delete_string(tag, key.c_str(), offset);
}

struct entry_walk {
    uint8_t tag;
    unsigned count = 0;
    long offset = -1;
};

int first_entry(void *arg, uint16_t segment, uint32_t offset)
{
    auto *w = static_cast<entry_walk *>(arg);
    if (!is_numbered_entry(string_at(segment, offset), w->tag)) return 0;
    w->offset = offset;
    return 1;
}

} // namespace

// ---- the store ------------------------------------------------------------------------

std::string context_key(uint8_t tag, unsigned number)
{
    char key[8];
    if (number == 0)
        std::snprintf(key, sizeof key, "%c", char(tag));
    else
        std::snprintf(key, sizeof key, "%c%04x", char(tag), number & 0xFFFF);
    return key;
}

uint32_t context_ratio(const context_tag_counters &c)
{
    return c.limit ? uint32_t((uint64_t(c.used) << 16) / c.limit) : 0;
}

namespace {

// The bytes a string for key with value adds to the block: key, '=', value
// and NUL, less the string it replaces; negative for a shrink or deletion.
long bytes_needed(const char *key, const char *value)
{
    long need = value ? long(std::strlen(key) + std::strlen(value) + 2) : 0;
    long existing = find_key(key);
    if (existing >= 0) need -= long(std::strlen(string_at(context_segment, uint32_t(existing))) + 1);
    return need;
}

} // namespace

int context_store(uint8_t tag, const char *key, const char *value)
{
    if (!context_segment || !is_context_tag(tag) || !key || !*key) return context_env_error;
    for (;;) {
        long need = bytes_needed(key, value);
        if (need > 0) {
            const context_tag_counters &c = context_counters[tag];
            if (tag == tag_alias && long(c.limit) - long(c.used) < need) {
                report_alias_space_exhausted();
                return context_no_room;
            }
            if (long(env_free_bytes(context_segment)) < need) {
                int victim = eviction_candidate();
                if (!victim) {
                    report_context_out_of_memory();
                    return context_no_room;
                }
                evict_oldest(uint8_t(victim)); // it may have been the string replaced: count again
                continue;
            }
        }
        int r = env_set(context_segment, key, value);
        if (r == 0) {
            // the block wants more than the free bytes: one more old entry, if any
            int victim = eviction_candidate();
            if (!victim) {
                report_context_out_of_memory();
                return context_no_room;
            }
            evict_oldest(uint8_t(victim));
            continue;
        }
        if (r < 1 || r > 3) return context_env_error;
        if (need >= 0)
            context_counters[tag].used = uint16_t(context_counters[tag].used + need);
        else
            subtract_used(tag, unsigned(-need));
        return context_ok;
    }
}

int context_put(uint8_t tag, unsigned number, const char *text)
{
    if (number > highest_number) return context_no_numbers;
    std::string key = context_key(tag, number);
    int r = context_store(tag, key.c_str(), text);
    if (r != context_ok) return r;
    context_tag_counters &c = context_counters[tag];
    if (number > c.highest) c.highest = uint16_t(number);
    if (number < c.last_removed) c.last_removed = uint16_t(number);
    return context_ok;
}

int context_put_header(uint8_t tag)
{
    uint16_t word = uint16_t(context_counters[tag].limit | 0x8001); // neither byte is zero
    const char value[] = {char(word & 0xFF), char(word >> 8), 0};
    return context_put(tag, 0, value);
}

int context_take(bool remove, uint8_t tag, unsigned number, std::string *out)
{
    if (!context_segment || number > highest_number) return 1;
    std::string key = context_key(tag, number);
    long offset = find_key(key.c_str());
    if (offset < 0) return 1;
    // The copy comes first: an entry is only removed once its text is safe.
    if (out && !context_near_copy(*out, string_at(context_segment, uint32_t(offset)) + key.size() + 1)) return 2;
    if (remove) delete_string(tag, key.c_str(), offset);
    return 0;
}

long context_index(uint8_t tag, long n)
{
    const context_tag_counters &c = context_counters[tag];
    if (n > 0) return n;
    long index = long(c.highest) + 1 + n;
    if (n == 0) return index;
    return index > long(c.last_removed) ? index : -1;
}

int context_pop(uint8_t tag, std::string &out)
{
    context_tag_counters &c = context_counters[tag];
    for (unsigned number = c.highest; number > c.last_removed; number--) {
        int r = context_take(true, tag, number, &out);
        if (r == 2) {
            report_out_of_memory();
            return -1;
        }
        if (r == 0) {
            c.highest = uint16_t(number - 1);
            return 1;
        }
    }
    context_clear_tag(tag);
    return 0;
}

int context_push(uint8_t tag, const char *text)
{
    if (context_counters[tag].highest == highest_number) context_renumber(tag);
    if (context_counters[tag].highest == highest_number) return context_no_numbers;
    int r = context_put(tag, context_counters[tag].highest + 1u, text);
    return r == context_ok ? context_ok : context_no_room;
}

namespace {

struct renumber_walk {
    uint8_t tag;
    uint16_t next = 0;
};

int context_renumber_entry(void *arg, uint16_t segment, uint32_t offset)
{
    auto *w = static_cast<renumber_walk *>(arg);
    if (!is_numbered_entry(string_at(segment, offset), w->tag)) return 0;
    w->next++;
    // the key keeps its length, so it is rewritten where it stands
    std::string key = context_key(w->tag, w->next);
    mem::write_bytes(mem::make_far(segment, uint16_t(offset)), key.data(), key.size());
    return 0;
}

struct list_walk {
    uint8_t tag;
    unsigned shown = 0;
};

int context_list_entry(void *arg, uint16_t segment, uint32_t offset)
{
    auto *w = static_cast<list_walk *>(arg);
    const char *s = string_at(segment, offset);
    if (!is_numbered_entry(s, w->tag)) return 0;
    crt::fputs(s + 1, crt::c_stdout);
    crt::fputc('\n', crt::c_stdout);
    w->shown++;
    return 0;
}

int count_entry(void *arg, uint16_t segment, uint32_t offset)
{
    auto *w = static_cast<entry_walk *>(arg);
    const char *s = string_at(segment, offset);
    if (w->tag == tag_alias ? static_cast<unsigned char>(s[0]) > ' ' : is_numbered_entry(s, w->tag)) w->count++;
    return 0;
}

} // namespace

void context_renumber(uint8_t tag)
{
    context_tag_counters &c = context_counters[tag];
    renumber_walk w{tag};
    env_for_each(context_segment, context_renumber_entry, &w);
    c.highest = w.next;
    c.last_removed = 0;
}

void context_clear_tag(uint8_t tag)
{
    context_tag_counters &c = context_counters[tag];
    c.used = c.highest = c.last_removed = 0;
    // context_drop_tag_entries: one at a time, since each deletion moves the rest
    for (;;) {
        entry_walk w{tag};
        env_for_each(context_segment, first_entry, &w);
        if (w.offset < 0) break;
        std::string key(string_at(context_segment, uint32_t(w.offset)), 5);
        if (env_set(context_segment, key.c_str(), nullptr) != 1) break;
    }
}

void context_list(uint8_t tag, unsigned empty_message)
{
    list_walk w{tag};
    env_for_each(context_segment, context_list_entry, &w);
    if (w.shown)
        show_message(74, w.shown);
    else
        show_message(empty_message);
}

unsigned context_entries(uint8_t tag)
{
    if (tag == tag_alias) {
        entry_walk w{tag};
        env_for_each(context_segment, count_entry, &w);
        return w.count;
    }
    const context_tag_counters &c = context_counters[tag];
    return holds_entries(c) ? unsigned(c.highest - c.last_removed) : 0;
}

namespace {

struct alias_walk {
    int (*callback)(void *, uint16_t, const char *);
    void *arg;
};

int each_alias(void *arg, uint16_t segment, uint32_t offset)
{
    auto *w = static_cast<alias_walk *>(arg);
    const char *s = string_at(segment, offset);
    return static_cast<unsigned char>(s[0]) > ' ' ? w->callback(w->arg, offset, s) : 0;
}

} // namespace

int context_for_each_alias(int (*callback)(void *arg, uint16_t offset, const char *text), void *arg)
{
    alias_walk w{callback, arg};
    return env_for_each(context_segment, each_alias, &w);
}

namespace {

bool near_copy(std::string &out, const char *text)
{
    try {
        std::string copy = text;
        out.swap(copy);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

} // namespace

bool (*context_near_copy)(std::string &, const char *) = near_copy;
