// VER: the version banner, and the licence texts on request.
#include "arguments.h"
#include "command_table.h"
#include "far_memory.h"
#include "message_errors.h"
#include "product.h"
#include "shell.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

namespace {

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
    default: report_invalid_switch(name); return switch_error;
    }
}

constexpr uint8_t own_kernel_oem = 0xFD;

// /R: the DOS version, and the distribution kernel's own version text.
void show_dos_version()
{
    dos::version_info v = dos::get_version();
    show_message(171, unsigned(v.major), unsigned(v.minor));
    if (v.oem != own_kernel_oem) return;
    if (v.flags == 0xFF) {
        show_message(172);
        return;
    }
    mem::far_ptr text = dos::kernel_version_text();
    if (text.seg == 0 && text.off == 0) return;
    std::string kernel = far_strdup_near(text);
    crt::printf("%s\n", kernel.c_str());
}

} // namespace

int builtin_ver(const char *arguments)
{
    crt::printf("\n%s version %s [%s]\n", product_name, product_version, build_stamp);
    ver_words v;
    std::vector<std::string> words;
    if (split_arguments(arguments, ver_switch, &v, words) != switch_done) return status_usage;
    if (v.r) show_dos_version();
    if (v.w) show_message(174);
    if (v.d) show_message(175);
    if (v.c) show_message(176);
    return status_done;
}
