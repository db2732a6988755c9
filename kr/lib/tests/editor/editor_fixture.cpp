/*
 * Builds a machine whose drive C: is a host directory, so that the editor can be run on real
 * files. start() brings up the block, file system, EMS and key service, clears editor state and
 * installs hooks that log each message or question and reply with the test's chosen answer.
 * write(), read() and exists() go to the host directory directly, past the DOS layer.
 */
#include "editor_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console_state.h"
#include "dos_layer.h"
#include "ems.h"
#include "fs/fs.h"
#include "host_calls.h"
#include "input.h"
#include "keyboard.h"
#include "machine_state.h"
#include "startup.h"
#include "stream.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/psp.h"
#include "kr_program.h"

namespace {

editor_test *now = nullptr;

void record_box(const char *, const char *text) { now->boxes.push_back(text); }
int save_question(const char *name)
{
    now->questions.push_back(std::string("save ") + name);
    return now->answer;
}
int reload_question()
{
    now->questions.push_back("reload");
    return now->answer;
}
int overwrite_question()
{
    now->questions.push_back("overwrite");
    return now->answer;
}

} // namespace

void editor_test::start(uint16_t ems_pages)
{
    machine::layout_settings ls;
    ls.ems_pages = ems_pages;
    ASSERT_TRUE(start_kr_block(ls));
    const std::string drives = "C=" + c.root;
    // Set before the file system starts; the chdir below then proves that the drive is there.
    setenv("TALMORA_DRIVES", drives.c_str(), 1);
    ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    ASSERT_EQ(dos::chdir("C:\\"), 0);
    long_names_active = 0x71;
    setup_defaults(block);
    setup = &block;
    init_handle_flags();
    kr_errno = last_dos_error = 0;
    INPUT = OUTPUT = stream_record{};
    ems_init();
    near_heap_reset();
    current_editor = nullptr;
    current_edit = nullptr;
    line_store_reset();
    console::rec().back_end = console::back_headless;
    console::keyboard_flush();
    init_key_service();
    now = this;
    reports.error_box = record_box;
    editor_save_question = save_question;
    editor_reload_question = reload_question;
    editor_overwrite_question = overwrite_question;
}

void editor_test::TearDown()
{
    // Resets the write fault, so that one set by a test does not reach the next.
    host::fault_set(host::call_write, 0, 0);
    long_names_active = 0;
}

void editor_test::write(const std::string &name, const std::string &bytes)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // return.
    std::ofstream(c.root + "/" + name, std::ios::binary) << bytes;
}

std::string editor_test::read(const std::string &name)
{
    // A file that cannot be opened reads as an empty string; exists() tells the two apart.
    std::ifstream in(c.root + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool editor_test::exists(const std::string &name) { return std::filesystem::exists(c.root + "/" + name); }

std::string editor_test::line(edit_object &o, unsigned index)
{
    // edit_line_address() works on the current edit object, so o takes that place for the call and
    // the former one is put back.
    edit_object *const saved = current_edit;
    current_edit = &o;
    const char *slot = edit_line_address(index);
    std::string s = slot ? std::string(slot, strnlen(slot, o.line_size)) : "<none>";
    current_edit = saved;
    return s;
}

void editor_test::keys(std::initializer_list<uint16_t> ks)
{
    // The keys are only queued here; they take effect when the code under test reads the keyboard.
    for (uint16_t k : ks) {
        dos::regs r;
        r.ax = 0x0500;
        r.cx = k;
        machine::call_interrupt(0x16, r);
    }
}
