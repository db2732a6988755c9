// The commander's zip reader: the input is C:\A.ZIP; every level is listed
// and every entry of the root extracted into C:\T\OUT, with every question
// answered (a password, Continue after a CRC error, yes to overwriting).
// Checks: nothing lands outside the target, no listed entry is named "",
// "." or "..", every list ends with the ".." entry first.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "dos_layer.h"
#include "kr_program.h"
#include "file_list.h"
#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "machine_state.h"
#include "setup_block.h"
#include "startup.h"
#include "stream.h"
#include "talmora/dos.h"
#include "talmora/psp.h"
#include "zip.h"

namespace {

setup_block fuzz_setup;

void start_machine()
{
    FUZZ_CHECK(start_kr_block());
    setup_defaults(fuzz_setup);
    setup = &fuzz_setup;
}

void quiet_hooks()
{
    reports.error_box = [](const char *, const char *) {};
    reports.overwrite_question = [](const char *) { return 1; };
    stream_reports.error_box = [](const char *, const char *) {};
    zip_dialogs.error_box = [](const char *, const char *) {};
    zip_dialogs.info_box = [](const char *, const char *) {};
    zip_dialogs.password = [](char *buffer, size_t size) {
        std::strncpy(buffer, "pw", size - 1);
        return 1;
    };
    zip_dialogs.crc_error = [] { return 1; };
}

struct level {
    path_record record{};
    file_list list{};
    explicit level(const char *subdir)
    {
        std::strcpy(record.path, "C:\\");
        std::strcpy(record.archive, "A.ZIP");
        std::strncpy(record.archive_dir, subdir, sizeof record.archive_dir - 1);
        std::strcpy(record.mask, "*.*");
        list_attach(list, record);
        list.capacity = 500;
        list_alloc(list);
    }
    ~level() { list_free(list); }
};

// Lists a level and the levels below it, checking every entry's name.
void list_tree(const std::string &subdir, int depth)
{
    level l(subdir.c_str());
    const int n = zip_read_directory(l.list);
    if (n < 0) return;
    FUZZ_CHECK(n >= 1 && n == int(l.list.count));
    const file_entry *updir = entry_view(list_entry_at(l.list, 0));
    FUZZ_CHECK(updir && std::strcmp(updir->name, "..") == 0);
    for (int i = 1; i < n; i++) {
        const file_entry *e = entry_view(list_entry_at(l.list, i));
        FUZZ_CHECK(e);
        FUZZ_CHECK(e->name[0] && std::strcmp(e->name, ".") != 0 && std::strcmp(e->name, "..") != 0);
        if ((e->flags & entry_directory) && depth < 8) {
            const std::string below = subdir.empty() ? e->name : subdir + "\\" + e->name;
            if (below.size() < 200) list_tree(below, depth + 1);
        }
    }
}

// Every host path but the archive and the target lies inside the target.
void check_nothing_outside()
{
    namespace fs = std::filesystem;
    const std::string root = fuzz::drive_root();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = it->path().string().substr(root.size() + 1);
        FUZZ_CHECK(rel == "A.ZIP" || rel == "T" || rel == "T/OUT" || rel.rfind("T/OUT/", 0) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    start_machine();
    quiet_hooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(fuzz::drive_root() + "/T", ec);
    fs::create_directories(fuzz::drive_root() + "/T/OUT", ec);
    fuzz::put_file("A.ZIP", data, size);
    zip_password[0] = 0;
    list_tree("", 0);
    {
        level root("");
        if (zip_read_directory(root.list) > 0) {
            for (int i = 1; i < int(root.list.count); i++)
                zip_copy_out("C:\\T\\OUT", list_entry_at(root.list, i), root.list);
        }
    }
    check_nothing_outside();
    return 0;
}
