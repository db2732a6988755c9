#include "boxes_fixture.h"

#include "app_facts.h"
#include "keyboard.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

std::deque<std::vector<uint16_t>> boxes_test::answers;
std::vector<screen_shot> boxes_test::shots;

namespace {

// Called by the loop when no key is waiting: a picture as each group of
// keys begins, then the group's keys a few at a time (the BIOS buffer holds
// 15); Esc when the test gave no more, so a box never waits for ever.
int take_shot_and_answer()
{
    static std::vector<uint16_t> pending;
    if (pending.empty()) {
        const cell_buffer s = screen_buffer();
        boxes_test::shots.push_back(screen_shot{std::vector<bios::cell>(s.cells, s.cells + s.width * s.rows), s.width});
        pending = {key_esc_code};
        if (!boxes_test::answers.empty()) {
            pending = boxes_test::answers.front();
            boxes_test::answers.pop_front();
        }
    }
    const size_t n = pending.size() < 8 ? pending.size() : 8;
    for (size_t k = 0; k < n; k++) boxes_test::push_key(pending[k]);
    pending.erase(pending.begin(), pending.begin() + long(n));
    return 0;
}

} // namespace

std::string screen_shot::row(unsigned y, unsigned x, unsigned n) const
{
    std::string s;
    for (unsigned i = 0; i < n && x + i < width; i++) s += char(at(x + i, y).ch);
    return s;
}

std::pair<unsigned, unsigned> screen_shot::run_of_background(unsigned y, uint8_t background) const
{
    unsigned first = 0, count = 0;
    for (unsigned x = 0; x < width; x++)
        if ((at(x, y).attr & 0xF0) == background) {
            if (!count) first = x;
            count++;
        }
    return {first, count};
}

void boxes_test::push_key(uint16_t key)
{
    dos::regs r;
    r.ax = 0x0500;
    r.cx = key;
    machine::call_interrupt(0x16, r);
}

void boxes_test::SetUp()
{
    start_program();
    // The DTA in the PSP, as a started program has it (else the first search
    // would take a block of its own, in the way of the far heap).
    dos::set_dta(psp::tail_record(psp_segment));
    // The drives before the console: the console's buffers grow the program's block.
    use_scratch_c(c.root, lfn());
    setup_defaults(block);
    setup = &block;
    console_init();
    console::keyboard_flush();
    init_key_service();
    const cell_buffer s = screen_buffer();
    for (unsigned i = 0; i < s.width * s.rows; i++) s.cells[i] = bios::cell{'.', 0x07};
    answers.clear();
    shots.clear();
    idle_hook = take_shot_and_answer;
    confirm_flags = 0;
    boxes_init();
}

void boxes_test::TearDown()
{
    long_names_active = 0;
    idle_hook = null_handler;
    window_close_record(console_state.user_screen);
}
