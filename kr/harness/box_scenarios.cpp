// The box scenarios of the harness: each shows one box or question with
// the boxes wired in, the beep option on, and prints what it answered on
// standard error.
//   box-error TEXT | box-info TEXT      RESULT n
//   box-delete KIND NAME                ANSWER n
//   box-critical read|write PATH        what the call gave, then the dialog's ANSWER and AGAIN
//   box-chooser MODE MASK DIRECTORY     CHOSEN path, or NONE
//   box-line TITLE WIDTH TEXT           RESULT n and the text
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "boxes.h"
#include "dos_layer.h"
#include "input.h"
#include "setup_block.h"
#include "startup.h"
#include "talmora/dos.h"

namespace {

// On standard error, so that a terminal run can keep them apart from the screen.
void say(const std::string &text)
{
    std::fputs((text + "\r\n").c_str(), stderr);
    std::fflush(stderr);
}

int critical(const char *how, const char *path)
{
    uint16_t h = 0;
    const bool write = std::strcmp(how, "write") == 0;
    dos::err e = write ? dos::open(path, 1, h) : dos::open(path, 0, h);
    if (e == 0) {
        char byte = 'x';
        uint16_t done = 0;
        e = write ? dos::write(h, &byte, 1, done) : dos::read(h, &byte, 1, done);
        dos::close(h);
    }
    say("CALL " + std::to_string(e));
    say("ANSWER " + std::to_string(check_critical_error()));
    say("AGAIN " + std::to_string(check_critical_error()));
    return 0;
}

} // namespace

int box_scenario(const std::string &what, int argc, char **argv)
{
    if (what.rfind("box-", 0) != 0) return -1;
    boxes_init();
    setup->system_options |= option_beep;
    show_mouse(); // the pointer on, as the commander shows it
    if ((what == "box-error" || what == "box-info") && argc > 2) {
        const int r = message_box(what == "box-error" ? "Error" : "Note",
                                  what == "box-error" ? box_error_form : box_info_form, argv[2]);
        say("RESULT " + std::to_string(r));
        return 0;
    }
    if (what == "box-delete" && argc > 3) {
        say("ANSWER " + std::to_string(confirm_delete_dialog(argv[3], std::atoi(argv[2]))));
        return 0;
    }
    if (what == "box-critical" && argc > 3) return critical(argv[2], argv[3]);
    if (what == "box-chooser" && argc > 4) {
        const char *path = file_chooser(std::atoi(argv[2]), argv[3], argv[4]);
        say(path ? std::string("CHOSEN ") + path : "NONE");
        return 0;
    }
    if (what == "box-line" && argc > 4) {
        char text[256] = {};
        std::strncpy(text, argv[4], sizeof text - 1);
        const int r = edit_line_box(argv[2], text, unsigned(std::atoi(argv[3])), sizeof text);
        say("RESULT " + std::to_string(r) + " " + text);
        return 0;
    }
    return -1;
}
