// VER: the version banner, and the licence texts on request.
#include "arguments.h"
#include "command_table.h"
#include "message_errors.h"
#include "shell.h"
#include "talmora/crt.h"

namespace {

constexpr char product_name[] = "Veskard";
constexpr char version_text[] = "0.84-pre2 XMS_Swap";
constexpr char build_stamp[] = __DATE__ " " __TIME__;

struct ver_words {
    int r = 0, w = 0, d = 0, c = 0;
};

int ver_switch(const char *name, char letter, int mode, const char *value, void *context)
{
    ver_words &v = *static_cast<ver_words *>(context);
    switch (letter) {
    case 'R': return set_bool_option(name, mode, value, v.r, true);
    case 'W': return set_bool_option(name, mode, value, v.w, true);
    case 'D': return set_bool_option(name, mode, value, v.d, true);
    case 'C': return set_bool_option(name, mode, value, v.c, true);
    default:
        report_invalid_switch(name);
        return switch_error;
    }
}

}  // namespace

int builtin_ver(const char *arguments)
{
    crt::printf("\n%s version %s [%s]\n", product_name, version_text, build_stamp);
    ver_words v;
    std::vector<std::string> words;
    if (split_arguments(arguments, ver_switch, &v, words) != switch_done) return status_usage;
    if (v.r) report_not_implemented();      // the DOS and kernel versions: no service for them yet
    if (v.w) show_message(174);
    if (v.d) show_message(175);
    if (v.c) show_message(176);
    return status_done;
}
