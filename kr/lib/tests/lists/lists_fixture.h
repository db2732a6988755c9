// A program with its far heap on a scratch C:, long names on and off, and
// one panel list over a path record of its own.
#pragma once
#include <string>
#include <vector>

#include "../dos/dos_fixture.h"
#include "file_list.h"

// A field of a packed record by value (the test macros take references).
template <typename T>
T value(T v)
{
    return v;
}

struct lists_test : dos_layer {
    path_record record{};
    file_list list{};
    void SetUp() override
    {
        dos_layer::SetUp();
        // The DTA a program starts with, so that no search takes a block
        // of its own behind the program where the far heap grows.
        dos::set_dta(mem::make_far(psp_segment, 0x80));
        list.capacity = 3000;
        list_attach(list, record);
        if (lfn()) record.flags |= path_long_names;
        ASSERT_NE(list_alloc(list), 0);
    }
    void TearDown() override
    {
        list_free(list);
        dos_layer::TearDown();
    }
    // C: and further drives ("A=/x,floppy;D=/y,remote"), with C:'s words.
    void mount(const std::string &more, const std::string &c_words = "")
    {
        std::string drives = "C=" + c.root + c_words + (lfn() ? "" : ",nolfn");
        if (!more.empty()) drives += ";" + more;
        setenv("TALMORA_DRIVES", drives.c_str(), 1);
        // A program on C: itself, so that no Z: is made for it.
        ASSERT_EQ(fs::init_fresh_machine((c.root + "/PROBE.EXE").c_str()), 0);
        ASSERT_EQ(dos::chdir("C:\\"), 0);
    }
    void set_path(const std::string &path) { std::strcpy(record.path, path.c_str()); }
    // The names of the list in order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.count; ++i) out.push_back(entry_view(list_entry_at(list, i))->name);
        return out;
    }
    const file_entry &entry(int i) const { return *entry_view(list_entry_at(list, i)); }
};

// What the program's int 24h handler does: record the error, answer Fail.
inline void record_critical_errors()
{
    dos::set_vector_native(0x24, [](dos::regs &r) {
        critical_error.flags = uint8_t(r.ax >> 8);
        critical_error.drive = uint8_t(r.ax);
        critical_error.code = uint8_t(r.di);
        critical_error.device = uint32_t(r.bp) << 16 | r.si;
        r.ax = uint16_t((r.ax & 0xFF00) | 3);
    });
}
