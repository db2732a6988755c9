// Fetching message texts from the loaded strings block, and the fall-backs.
#include "messages.h"

#include "builtin_texts.h"
#include "strings_resource.h"
#include "talmora/memory.h"

// Finds the text for an id in the loaded strings block, and otherwise in the built-in table, which
// ends at id 0xFFFF, or as a numbered placeholder. Since the last step succeeds for every id,
// message_text does too.
bool builtin_message(unsigned id, std::string &text)
{
    for (const builtin_text *b = builtin_table; b->id != 0xFFFF; b++)
        if (b->id == id) {
            text = b->text;
            return true;
        }
    const msg_arg arg = msg_arg_of(id);
    text = format_message(builtin_string_number, &arg, 1);
    return true;
}

bool message_text(unsigned id, std::string &text)
{
    uint16_t seg = strings_load();
    if (seg && id < strings_count) {
        mem::far_ptr entry = mem::make_far(seg, uint16_t(4 * id));
        uint16_t off = mem::peek16(entry), len = mem::peek16(mem::make_far(seg, uint16_t(4 * id + 2)));
        // The stored length counts the NUL, so 6 gives five characters; length 0 marks an empty
        // entry and leads to the fall-back.
        const uint8_t *p = len ? mem::at(mem::make_far(seg, off), len) : nullptr;
        if (p && p[len - 1] == 0) {
            text.assign(reinterpret_cast<const char *>(p), len - 1u);
            return true;
        }
    }
    return builtin_message(id, text);
}

bool message_line(unsigned id, std::string &text)
{
    if (!message_text(id, text)) return false;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return true;
}
