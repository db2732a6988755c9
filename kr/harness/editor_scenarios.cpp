// The editor scenario of the harness: opens the files, runs the current
// editor until it ends, and prints what happened, with the boxes wired in.
//   editor [--slots N] [--pages N] [--options HEX] FILE...
//     --slots: the line-length setting (slots of 128 << N bytes), --pages:
//     the EMS pages setting, --options: the editor options word. Prints
//     OPENED name (or FAILED name) for each file, BOX text for each error
//     box, HOOK what for F1, F8, F9 and Ctrl-F6, then END key change and
//     an OPEN line for each editor still open ("*" when changed).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "boxes.h"
#include "dos_layer.h"
#include "editor.h"
#include "setup_block.h"

namespace {

void say(const std::string &text)
{
    std::fputs((text + "\r\n").c_str(), stdout);
    std::fflush(stdout);
}

void (*box)(const char *, const char *) = nullptr;
void box_said(const char *title, const char *text)
{
    std::string one = text;
    for (char &c : one)
        if (c == '\n') c = '|';
    say("BOX " + one);
    box(title, text);
}

void help(unsigned topic)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", topic);
    say(std::string("HOOK help ") + text);
}
void save_session() { say("HOOK save-session"); }
void load_session() { say("HOOK load-session"); }
int options()
{
    say("HOOK options");
    return -1;
}

} // namespace

int editor_scenario(const std::string &what, int argc, char **argv)
{
    if (what != "editor") return -1;
    boxes_init();
    box = reports.error_box;
    reports.error_box = box_said;
    editor_hooks = editor_application_hooks{help, save_session, load_session, options};
    int i = 2;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string option = argv[i];
        const unsigned long value = std::strtoul(argv[i + 1], nullptr, option == "--options" ? 16 : 10);
        if (option == "--slots") setup->editor_slot_exponent = uint8_t(value & 3);
        if (option == "--pages") setup->editor_ems_pages = uint16_t(value);
        if (option == "--options") setup->editor_options = uint16_t(value);
    }
    for (; i < argc; i++) {
        const char *path = full_path(argv[i], nullptr);
        say(std::string(editor_open_file(path) ? "OPENED " : "FAILED ") + argv[i]);
    }
    int32_t change = 0;
    const uint16_t key = editor_run(&change);
    char text[64];
    std::snprintf(text, sizeof text, "END %04X %d", key, change ? 1 : 0);
    say(text);
    edit_object *first = nullptr;
    editor_ring_ends(&first, nullptr);
    for (edit_object *e = first; e; e = e->next)
        say(std::string("OPEN ") + ((e->flags & edit_modified) ? "* " : "  ") + e->file_name);
    return 0;
}
