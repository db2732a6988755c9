// Start-up and exit on the machine. The code is native, so the program's
// DOS block holds only its PSP and a nominal image of data and stack;
// the far heap grows behind it.
#include <cstdio>
#include <cstring>

#include "dialog.h"
#include "dos_layer.h"
#include "drives.h"
#include "ems.h"
#include "input.h"
#include "screen.h"
#include "startup.h"
#include "talmora/critical_error.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

critical_error_record critical_error;
uint8_t long_names_active = 0;
int arg_count = 0;
char **arg_vector = nullptr;
uint16_t dos_version, psp_segment, env_segment, env_size, top_of_memory, end_of_program;
std::vector<const char *> initialisers_run;

namespace {

constexpr uint16_t image_paragraphs = 0x100; // the nominal code and data in front of the stack
mem::far_ptr saved_23, saved_24;
std::vector<std::string> arg_strings;
std::vector<char *> arg_pointers;

int stand_in_dialog()
{
    critical_error = critical_error_record{};
    return critical::answer_fail;
}

void ignore_break(dos::regs &r) { r.flags &= uint16_t(~1u); } // go on: Ctrl-C and Ctrl-Break do nothing

void critical_error_handler(dos::regs &r)
{
    critical_error.flags = uint8_t(r.ax >> 8);
    critical_error.drive = uint8_t(r.ax);
    critical_error.code = uint8_t(r.di);
    critical_error.device = uint32_t(r.bp) << 16 | r.si;
    r.ax = uint16_t((r.ax & 0xFF00) | critical::answer_fail);
}

void build_arguments()
{
    // The program's path lies behind the environment's end and a word count.
    uint32_t path_at = uint32_t(env_segment) * 16 + env_size + 2;
    const uint8_t *path = mem::at_linear(path_at, 1);
    size_t room = path ? (mem::image_size - path_at < 127 ? mem::image_size - path_at : 127) : 0;
    uint8_t length = psp::tail_length(psp_segment);
    const uint8_t *tail = mem::at(psp::tail_text(psp_segment), length);
    if (!path
        || !build_argument_vector(reinterpret_cast<const char *>(path), room, tail, tail ? length : 0, arg_strings))
        abnormal_termination();
    arg_pointers.clear();
    for (std::string &a : arg_strings) arg_pointers.push_back(a.data());
    arg_pointers.push_back(nullptr);
    arg_count = int(arg_strings.size());
    arg_vector = arg_pointers.data();
}

void detect_long_names()
{
    char root[4] = {char('A' + dos::get_drive()), ':', '\\', 0};
    dos::volume_info v;
    if (dos::lfn_volume_info(root, v) == 0 && (v.flags & 0x4000)) long_names_active = 0x71;
}

void noted(const char *name) { initialisers_run.push_back(name); }

// The initialisers of the parts still to come only note that they ran.
void handle_flags_init()
{
    noted("handle_flags_init");
    init_handle_flags();
}
void console_entry()
{
    noted("console_init");
    console_init();
}
void drive_table_entry()
{
    noted("drive_table_init");
    drive_table_init();
}
void ems_entry()
{
    noted("ems_init");
    ems_init();
}
void key_service_entry()
{
    noted("init_key_service");
    init_key_service();
}
void pointer_entry()
{
    noted("init_pointer_device");
    init_pointer_device();
}
void delay_entry()
{
    noted("init_delay_calibration");
    init_delay_calibration();
}
void clipboard_entry()
{
    noted("init_clipboard_link");
    init_clipboard_link();
}
void arguments_entry()
{
    noted("build_argument_vector");
    build_arguments();
}
void long_names_entry()
{
    noted("detect_long_names");
    detect_long_names();
}

init_entry init_table[] = {
    {handle_flags_init, 1, "handle_flags_init"},
    {long_names_entry, 4, "detect_long_names"},
    {arguments_entry, 3, "build_argument_vector"},
    {console_entry, 5, "console_init"},
    {pointer_entry, 10, "init_pointer_device"},
    {drive_table_entry, 11, "drive_table_init"},
    {delay_entry, 9, "init_delay_calibration"},
    {key_service_entry, 7, "init_key_service"},
    {ems_entry, 6, "ems_init"},
    {clipboard_entry, 12, "init_clipboard_link"},
};
init_entry exit_table[] = {{console_exit, 1, "console_exit"}};

} // namespace

int (*critical_error_dialog)() = stand_in_dialog;

void write_standard_error(const char *text, unsigned length)
{
    uint16_t done;
    dos::write(2, text, uint16_t(length), done);
}

void abnormal_termination()
{
    static const char text[] = "Abnormal program termination\r\n";
    write_standard_error(text, sizeof text - 1);
    exit_program(3);
}

void exit_program(int code)
{
    run_priority_table(std::begin(exit_table), std::end(exit_table));
    dos::set_vector(0x23, saved_23);
    dos::set_vector(0x24, saved_24);
    std::fflush(nullptr);
    dos::terminate(uint8_t(code));
}

int check_critical_error()
{
    if (!critical_error.code && !critical_error.flags && !critical_error.drive) return 0;
    return critical_error_dialog();
}

void program_start(int host_argc, char **host_argv, int (*app_main)(int, char **))
{
    if (machine::start(host_argc, host_argv) != 0) dos::terminate(1);
    dos::version_info v = dos::get_version();
    dos_version = uint16_t(v.minor << 8 | v.major);
    psp_segment = dos::get_psp();
    top_of_memory = psp::top(psp_segment);
    env_segment = psp::env(psp_segment);
    saved_23 = dos::get_vector(0x23);
    saved_24 = dos::get_vector(0x24);
    dos::set_vector_native(0x23, ignore_break);
    dos::set_vector_native(0x24, critical_error_handler);
    // The environment ends with an empty string within 32,767 bytes.
    env_size = 0;
    if (env_segment) {
        const uint32_t base = uint32_t(env_segment) * 16;
        size_t n = 1;
        while (n < env_limit
               && !(mem::peek8(mem::make_far(uint16_t(base >> 4), uint16_t(n))) == 0
                    && mem::peek8(mem::make_far(uint16_t(base >> 4), uint16_t(n - 1))) == 0))
            n++;
        if (n >= env_limit) abnormal_termination();
        env_size = uint16_t(n + 1);
    }
    // Room for the nominal image and the stack, then the block ends there.
    // A native program may have been given its PSP alone: the block grows
    // to what DOS can give it, which is the top of memory the far heap may
    // reach, and is then set to the image's size.
    const uint16_t wanted = uint16_t(psp::paragraphs + image_paragraphs + stack_size / 16 + 1);
    uint16_t largest = 0;
    if (dos::resize(psp_segment, 0xFFFF, largest) != 0 && largest) dos::resize(psp_segment, largest, largest);
    uint16_t reachable = 0;
    dos::resize(psp_segment, 0xFFFF, reachable);
    if (uint32_t(psp_segment) + reachable > top_of_memory) top_of_memory = uint16_t(psp_segment + reachable);
    if (top_of_memory <= psp_segment || top_of_memory - psp_segment < wanted) abnormal_termination();
    if (dos::resize(psp_segment, wanted, largest) != 0) abnormal_termination();
    end_of_program = uint16_t(psp_segment + wanted);
    window_buffers_in_far_heap();
    dialog_reports_install();
    initialisers_run.clear();
    run_priority_table(std::begin(init_table), std::end(init_table));
    exit_program(app_main(arg_count, arg_vector));
}
