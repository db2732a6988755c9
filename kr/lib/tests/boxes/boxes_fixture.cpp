#include "boxes_fixture.h"

#include "app_facts.h"
#include "keyboard.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

std::deque<std::vector<uint16_t>> boxes_test::answers;
std::vector<screen_shot> boxes_test::shots;

namespace {

// Called by the loop when no key is waiting: a picture, then the next keys
// (Esc when the test gave none, so a box never waits for ever).
int take_shot_and_answer()
{
    const cell_buffer s = screen_buffer();
    boxes_test::shots.push_back(screen_shot{std::vector<bios::cell>(s.cells, s.cells + s.width * s.rows), s.width});
    std::vector<uint16_t> keys{key_esc_code};
    if (!boxes_test::answers.empty()) {
        keys = boxes_test::answers.front();
        boxes_test::answers.pop_front();
    }
    for (uint16_t k : keys) boxes_test::push_key(k);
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
    idle_hook = null_handler;
    window_close_record(console_state.user_screen);
}
