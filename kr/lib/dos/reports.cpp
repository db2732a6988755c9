// The routines that tell the user themselves, through hooks that the boxes
// and dialogs take over; until then nothing is shown and every question
// answers no, so nothing is overwritten or created unasked.
#include <cstring>
#include <string>

#include "dos_layer.h"
#include "talmora/dos.h"

namespace {

// Opens and creates files and directories for callers that want failures shown to the user rather
// than just returned. The routines try the operation first and turn to the reports table when it
// fails or needs consent. Failures pass through error_box_errno, which puts the path and the error
// text into the message and keeps the error codes intact for the caller.
void no_box(const char *, const char *) {}
int no_answer(const char *) { return 0; }
int no_choice(const char *, const char *, int, char *, size_t) { return 0; }

void error_box_errno(const char *title, const char *format, const char *path)
{
    // Saved first and put back at the end, since building and showing the box may run code that
    // changes them.
    const uint16_t saved_errno = kr_errno, saved_dos = last_dos_error;
    std::string text = format;
    const std::string args[2] = {path, error_text(saved_errno)};
    for (const std::string &a : args) {
        // Each argument replaces the first "%s" still in the text, so the path comes before the
        // error text.
        const size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, a);
    }
    reports.error_box(title, text.c_str());
    kr_errno = saved_errno;
    last_dos_error = saved_dos;
}

} // namespace

report_hooks reports = {no_box, no_answer, no_answer, no_choice};

int error_open_file(const char *path)
{
    error_box_errno("Error open file", "Can't open the file:\n%s\n\n%s", path);
    return -1;
}

int open_or_report(const char *path, uint16_t access, uint16_t action)
{
    int h = file_open(path, access, 0, action);
    return h < 0 ? error_open_file(path) : h;
}

// Returns the handle, 0 when the answer was 3, and -1 when the user declined otherwise or an error
// was already shown.
int create_output_file(const char *path)
{
    int h = file_open(path, 1, 0, dos::action_create);
    if (h >= 0) return h;
    if (kr_errno != e_exist) return error_open_file(path);
    if (confirm_flags & confirm_every_file) {
        switch (reports.overwrite_question(path)) {
        case 1: break;
        // Answer 2 agrees to this file and clears the flag, so later files are overwritten without
        // a question.
        case 2: confirm_flags &= uint8_t(~confirm_every_file); break;
        case 3: return 0;
        default: return -1;
        }
    }
    // Attributes go first, because DOS refuses to open a read-only file for writing.
    file_set_attributes(path, 0);
    return open_or_report(path, 1, dos::action_truncate);
}

int make_directory_or_report(const char *path)
{
    if (make_directory(path) == 0) return 1;
    error_box_errno("Make directory", "Can't create the directory:\n%s\n\n%s", path);
    return -1;
}

// Returns 2 when the directory is there at the end, whether found or just made, and 0 otherwise.
int make_directory_confirmed(const char *path)
{
    if (path_kind(path) == 2) return 2;
    if (!reports.directory_not_found(path)) return 0;
    return make_directory_or_report(path) == 1 ? 2 : 0;
}

int config_file_dialog(const char *pattern, int mode, char *chosen, size_t room)
{
    char dir[full_path_bytes];
    // The pattern "*.ABC" gives the subdirectory "ABC" of config_directory.
    const char *sub = std::strncmp(pattern, "*.", 2) == 0 ? pattern + 2 : pattern;
    if (!path_join(dir, sizeof dir, config_directory, sub)) {
        error_box_errno("Make directory", "Can't create the directory:\n%s\n\n%s", sub);
        return 0;
    }
    if (make_directory_confirmed(dir) != 2) return 0;
    if (!room || !reports.choose_file(dir, pattern, mode, chosen, room)) return 0;
    const char *ext = std::strrchr(pattern, '.');
    // With mode bit 2, "MY" chosen under "*.ABC" becomes "MY.ABC"; a name that has an extension
    // keeps it.
    if ((mode & 2) && ext && !file_extension(chosen) && !path_set_extension(chosen, room, ext)) {
        error_open_file(chosen);
        return 0;
    }
    const int h = (mode & 1) ? open_or_report(chosen, 0, dos::action_open) : create_output_file(chosen);
    return h > 0 ? h : 0;
}
