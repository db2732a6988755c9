// The critical-error dialog (int 24h): the drive or device template, the
// answers allowed, keys until one of them, on the console even while the
// standard handles are redirected.
#include <cstring>

#include "builtin_texts.h"
#include "resident.h"
#include "talmora/critical_error.h"
#include "talmora/device_header.h"
#include "talmora/dos.h"
#include "talmora/memory.h"

namespace {

using namespace critical;

// Indexes of the critical-error texts.
enum : uint8_t {
    text_reading = 0,
    text_drive_template = 2,
    text_device_template = 3,
    text_area_dos = 4,
    text_ignore = 8,
    text_retry = 9,
    text_abort = 10,
    text_fail = 11,
    text_question = 12,
    text_separator = 13,
    text_keys = 14,
    text_first_error = 15,
    text_unknown_error = 36,
};
// "%4%6" with its second digit set for the option printed: the separator, then the option.
constexpr char option_template[] = "%4%6";
constexpr uint8_t bell = 0x07, ctrl_z = 0x1A;

void put_text(const std::string &text)
{
    for (char c : text) dos::put_char(uint8_t(c));
}

// Handles 0 and 1 are made copies of handle 2 (standard error, the
// console) while the dialog runs, and put back afterwards.
struct console_forced {
    uint16_t saved[2] = {};
    bool forced[2] = {};

    console_forced()
    {
        for (uint16_t h = 0; h < 2; h++)
            if (dos::dup(h, saved[h]) == 0) {
                forced[h] = dos::force_dup(2, h) == 0;
                if (!forced[h]) dos::close(saved[h]);
            }
    }
    ~console_forced()
    {
        for (uint16_t h = 0; h < 2; h++)
            if (forced[h]) {
                dos::force_dup(saved[h], h);
                dos::close(saved[h]);
            }
    }
};

// A Ctrl-Z read where standard input is no device is the end of its input:
// no key will come.
bool input_ended(uint8_t c)
{
    uint16_t info = 0;
    return c == ctrl_z && (dos::ioctl_get_info(0, info) != 0 || !(info & dos::info_device));
}

// The answer of a key of the key set (count, keys, answers), or -1.
int answer_of(uint8_t key)
{
    const char *set = critical_texts[text_keys];
    unsigned count = uint8_t(set[0]);
    for (unsigned k = 0; k < count; k++)
        if (uint8_t(set[1 + k]) == key) return uint8_t(set[1 + count + k]);
    return -1;
}

} // namespace

std::string device_header_name(mem::far_ptr header)
{
    char name[device_header::name_bytes] = {};
    mem::read_bytes(mem::make_far(header.seg, uint16_t(header.off + device_header::name_at)), name, sizeof name);
    std::string out;
    for (char c : name) out += uint8_t(c) < ' ' ? ' ' : c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string critical_text(const char *text, const uint8_t (&indexes)[8], const std::string &name)
{
    std::string out;
    for (const char *p = text; *p; p++) {
        if (*p == '%' && (p[1] == 'A' || (p[1] >= '1' && p[1] <= '8'))) {
            p++;
            out += *p == 'A' ? name : critical_texts[indexes[*p - '1']];
            continue;
        }
        out += *p;
    }
    return out;
}

void critical_error_dialog(dos::regs &r)
{
    uint8_t flags = uint8_t(r.ax >> 8), drive = uint8_t(r.ax);
    unsigned error = uint8_t(r.di) + text_first_error;
    uint8_t indexes[8] = {
        uint8_t(text_reading + (flags & ah_writing)),
        uint8_t(text_area_dos + ((flags & ah_area_mask) >> ah_area_shift)),
        uint8_t(error > text_unknown_error ? unsigned(text_unknown_error) : error),
        text_separator,
        text_ignore,
        text_retry,
        text_abort,
        text_fail,
    };
    const bool allowed[4] = {(flags & ah_ignore_allowed) != 0, (flags & ah_retry_allowed) != 0, true,
                             (flags & ah_fail_allowed) != 0};
    std::string name(1, char('A' + drive));
    uint8_t template_id = text_drive_template;
    mem::far_ptr header = mem::make_far(r.bp, r.si);
    if ((flags & ah_not_disk)
        && (mem::peek16(mem::make_far(header.seg, uint16_t(header.off + device_header::attr_at)))
            & device_header::attr_character)) {
        name = device_header_name(header);
        template_id = text_device_template;
    }

    // nothing of the C streams is flushed here: their handle may be the device in error
    console_forced console;
    put_text(critical_text(critical_texts[template_id], indexes, name));
    put_text("\n\r");
    put_text(critical_texts[text_abort]);
    static const uint8_t options[] = {answer_ignore, answer_retry, answer_fail};
    for (uint8_t option : options) {
        if (!allowed[option]) continue;
        char choice[sizeof option_template];
        std::memcpy(choice, option_template, sizeof choice);
        choice[3] = char('5' + option);
        put_text(critical_text(choice, indexes, name));
    }
    put_text(critical_texts[text_question]);

    int answer;
    for (;;) {
        dos::flush_input();
        uint8_t key = dos::read_char_raw();
        answer = answer_of(key);
        if (answer >= 0 && allowed[answer]) break;
        if (input_ended(key)) {
            answer = allowed[answer_fail] ? answer_fail : answer_abort;
            break;
        }
        dos::put_char(bell);
    }
    put_text("\n\r");
    r.ax = uint16_t((r.ax & 0xFF00) | answer);
}
