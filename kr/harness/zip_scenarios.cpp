// The zip scenarios of the harness: list, extract, add and delete on drive
// paths, every question answered by its default (or by an option), every
// box printed on standard error as "BOX title: text".
//   zip-list ARCHIVE [MASK] [--long]       every member's full name, a directory with "/";
//                                          --long adds flags, time, date and size in hexadecimal
//   zip-extract ARCHIVE DIR [NAME...]       the root's entries (or the named ones) into DIR;
//       --password=PW (the answers to "Enter password", in turn), --stored=PW (the password
//       kept from before), --crc=exit (the answer to "UNZIP: CRC Error"; else Continue),
//       --crc=dialog (the dialog itself, on the console)
//   zip-add ARCHIVE FILE... [--batch] [--level=N] [--into=SUB] [--dir=NAME]
//   zip-delete ARCHIVE NAME...              members by full name, a directory with "/"
//   zip-info ARCHIVE NAME                   the "Local File Header" window of a member until a key
// The exit code is 0 only when every step succeeded and no error box was shown;
// else the first failing result (its low eight bits), or 1. Extraction tries
// every entry whatever failed before.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos_layer.h"
#include "file_list.h"
#include "setup_block.h"
#include "stream.h"
#include "zip.h"
#include "zip_scenarios.h"

namespace {

std::vector<std::string> password_answers;
size_t next_password = 0;
bool crc_continue = true;
bool crc_dialog = false;
bool box_shown = false;

void print_box(const char *title, const char *text)
{
    std::string t = text ? text : "";
    for (char &c : t)
        if (c == '\n') c = '|';
    std::fprintf(stderr, "BOX %s: %s\n", title ? title : "Error", t.c_str());
    std::fflush(stderr);
}

void error_box(const char *title, const char *text)
{
    box_shown = true;
    print_box(title, text);
}

void install_hooks()
{
    reports.error_box = error_box;
    reports.overwrite_question = [](const char *) { return 1; };
    stream_reports.error_box = error_box;
    zip_dialogs.error_box = error_box;
    zip_dialogs.info_box = print_box;
    zip_dialogs.password = [](char *buffer, size_t size) {
        std::fprintf(stderr, "ASK Enter password\n");
        if (next_password >= password_answers.size()) return 0;
        std::snprintf(buffer, size, "%s", password_answers[next_password++].c_str());
        return 1;
    };
    zip_dialogs.crc_error = [] {
        std::fprintf(stderr, "ASK UNZIP: CRC Error\n");
        return crc_continue ? 1 : 0;
    };
}

struct level {
    path_record record{};
    file_list list{};
    level(const std::string &directory, const std::string &archive, const std::string &subdir, const char *mask)
    {
        std::snprintf(record.path, sizeof record.path, "%s", directory.c_str());
        std::snprintf(record.archive, sizeof record.archive, "%s", archive.c_str());
        std::snprintf(record.archive_dir, sizeof record.archive_dir, "%s", subdir.c_str());
        std::snprintf(record.mask, sizeof record.mask, "%s", mask);
        record.flags = path_in_zip;
        list_attach(list, record);
        list.capacity = 5000;
        list_alloc(list);
    }
    ~level() { list_free(list); }
    level(const level &) = delete;
    level &operator=(const level &) = delete;
};

// The archive's directory and file name.
void split_archive(const std::string &archive, std::string &directory, std::string &name)
{
    const size_t at = archive.find_last_of("\\:");
    directory = at == std::string::npos ? "" : archive.substr(0, at + 1);
    name = at == std::string::npos ? archive : archive.substr(at + 1);
}

std::string backslashes(std::string s)
{
    for (char &c : s)
        if (c == '/') c = '\\';
    return s;
}

bool long_listing = false;

int list_level(const std::string &directory, const std::string &archive, const std::string &subdir, const char *mask)
{
    level l(directory, archive, backslashes(subdir), mask);
    const int n = zip_read_directory(l.list);
    if (n < 0) return n;
    for (int i = 1; i < int(l.list.count); i++) {
        const file_entry *e = entry_view(list_entry_at(l.list, i));
        if (!e) continue;
        const std::string full = (subdir.empty() ? "" : subdir + "/") + e->name;
        const bool dir = e->flags & entry_directory;
        if (long_listing)
            std::printf("%s%s %04X %04X %04X %X\n", full.c_str(), dir ? "/" : "", e->flags, e->time, e->date,
                        unsigned(e->size));
        else
            std::printf("%s%s\n", full.c_str(), dir ? "/" : "");
        if (dir) {
            const int r = list_level(directory, archive, full, mask);
            if (r < 0) return r;
        }
    }
    return 0;
}

int zip_list(int argc, char **argv)
{
    std::string directory, name;
    split_archive(argv[2], directory, name);
    long_listing = argc > 4 && std::strcmp(argv[4], "--long") == 0;
    const int r = list_level(directory, name, "", argc > 3 ? argv[3] : "*.*");
    if (r < 0) std::printf("RESULT %d\n", r);
    return r < 0 || box_shown ? 1 : 0;
}

int exit_code(int result) { return result == 0 ? (box_shown ? 1 : 0) : (result & 0xFF ? result & 0xFF : 1); }

int zip_extract(int argc, char **argv)
{
    std::string directory, name;
    split_archive(argv[2], directory, name);
    std::vector<std::string> names;
    for (int i = 4; i < argc; i++) {
        std::string a = argv[i];
        if (a.rfind("--password=", 0) == 0)
            password_answers.push_back(a.substr(11));
        else if (a.rfind("--stored=", 0) == 0)
            std::snprintf(zip_password, sizeof zip_password, "%s", a.substr(9).c_str());
        else if (a == "--crc=exit")
            crc_continue = false;
        else if (a == "--crc=dialog")
            crc_dialog = true;
        else
            names.push_back(a);
    }
    if (crc_dialog) zip_dialogs.crc_error = zip_crc_error_dialog;
    level l(directory, name, "", "*.*");
    const int n = zip_read_directory(l.list);
    if (n < 0) {
        std::printf("RESULT %d\n", n);
        return 1;
    }
    int first = 0; // every entry is tried; the first failure is the result
    for (int i = 1; i < int(l.list.count); i++) {
        mem::far_ptr entry = list_entry_at(l.list, i);
        const file_entry *e = entry_view(entry);
        if (!e) continue;
        if (!names.empty()) {
            bool wanted = false;
            for (const std::string &w : names) wanted = wanted || w == e->name;
            if (!wanted) continue;
        }
        const int r = zip_copy_out(argv[3], entry, l.list);
        if (r != 0) std::printf("RESULT %d\n", r);
        if (r != 0 && first == 0) first = r;
    }
    return exit_code(first);
}

// The source's date, time and attributes, as the copy command takes them.
bool source_facts(const char *path, uint16_t &attributes, uint16_t &time, uint16_t &date, uint32_t &size)
{
    const int a = file_attributes(path);
    if (a < 0) return false;
    attributes = uint16_t(a);
    const int h = file_open(path, 0, 0, 1);
    if (h < 0) return false;
    file_time t{};
    file_get_time(h, t);
    const int64_t s = file_seek(h, 0, 2);
    file_close(h);
    time = t.time;
    date = t.date;
    size = s < 0 ? 0 : uint32_t(s);
    return true;
}

int zip_add(int argc, char **argv)
{
    std::snprintf(zip_archive_path, sizeof zip_archive_path, "%s", argv[2]);
    bool batch = false;
    std::string into;
    std::vector<std::string> files, directories;
    for (int i = 3; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--batch")
            batch = true;
        else if (a.rfind("--level=", 0) == 0)
            setup->deflate_level = uint8_t(std::atoi(a.c_str() + 8));
        else if (a.rfind("--into=", 0) == 0)
            into = a.substr(7);
        else if (a.rfind("--dir=", 0) == 0)
            directories.push_back(a.substr(6));
        else
            files.push_back(a);
    }
    if (batch && !zip_update_open()) return exit_code(-1);
    int result = 0;
    for (const std::string &f : files) {
        uint16_t attributes = 0, time = 0, date = 0;
        uint32_t size = 0;
        if (!source_facts(f.c_str(), attributes, time, date, size)) {
            error_box("Error open file", f.c_str());
            result = -1;
            break;
        }
        std::snprintf(zip_source_path, sizeof zip_source_path, "%s", f.c_str());
        std::snprintf(zip_member_name, sizeof zip_member_name, "%s", into.c_str());
        result = zip_add_file(uint16_t(attributes & ~entry_directory), time, date, size);
        if (result != 0) break;
    }
    if (result == 0) {
        std::string directory, name;
        split_archive(argv[2], directory, name);
        for (const std::string &d : directories) {
            level l(directory, name, backslashes(into), "*.*");
            result = zip_add_directory(d.c_str(), l.list);
            if (result != 0) break;
        }
    }
    if (batch && !zip_update_close(result != 0)) return exit_code(result ? result : -1);
    return exit_code(result);
}

// The level holding a member given by its full name, and the member's index there.
struct member_at {
    std::string subdir, leaf;
    explicit member_at(std::string member)
    {
        if (!member.empty() && member.back() == '/') member.pop_back();
        const size_t at = member.find_last_of('/');
        subdir = at == std::string::npos ? "" : member.substr(0, at);
        leaf = at == std::string::npos ? member : member.substr(at + 1);
    }
};

int zip_info(char **argv)
{
    std::string directory, name;
    split_archive(argv[2], directory, name);
    const member_at m(argv[3]);
    level l(directory, name, backslashes(m.subdir), "*.*");
    if (zip_read_directory(l.list) < 0) return exit_code(-1);
    const int index = list_find(m.leaf.c_str(), l.list);
    if (index < 0) {
        error_box("No such file or directory", argv[3]);
        return 1;
    }
    zip_entry_info(list_entry_at(l.list, index), l.list);
    return exit_code(0);
}

int zip_delete_members(int argc, char **argv)
{
    std::string directory, name;
    split_archive(argv[2], directory, name);
    for (int i = 3; i < argc; i++) {
        const std::string member = argv[i];
        const bool dir = !member.empty() && member.back() == '/';
        const member_at m(member);
        level l(directory, name, backslashes(m.subdir), "*.*");
        if (zip_read_directory(l.list) < 0) return exit_code(-1);
        const int index = list_find(m.leaf.c_str(), l.list);
        if (index < 0) {
            error_box("No such file or directory", argv[i]);
            return 1;
        }
        const int r = zip_delete(list_entry_at(l.list, index), l.list);
        if (r < 0 || (!dir && r != 0)) return exit_code(r);
    }
    return exit_code(0);
}

} // namespace

const char *const zip_scenario_names[zip_scenario_count] = {"zip-list", "zip-extract", "zip-add", "zip-delete",
                                                            "zip-info"};

int zip_scenario(const std::string &what, int argc, char **argv)
{
    install_hooks();
    if (what == "zip-list" && argc > 2) return zip_list(argc, argv);
    if (what == "zip-extract" && argc > 3) return zip_extract(argc, argv);
    if (what == "zip-add" && argc > 3) return zip_add(argc, argv);
    if (what == "zip-delete" && argc > 3) return zip_delete_members(argc, argv);
    if (what == "zip-info" && argc > 3) return zip_info(argv);
    return -1;
}
