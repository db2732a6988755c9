// Install's path work: member name checks, destination mapping, directories.
#include <cstring>

#include "install.h"
#include "text.h"

bool file_exists(const char *path)
{
    crt::FILE *f = crt::fopen(path, "rb");
    if (!f) return false;
    crt::fclose(f);
    return true;
}

void lowercase_text(std::string &text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

// Makes one directory for each separator it passes, from the top down, since a parent must exist
// before its child. The separator after a drive colon is left out: C:\TALM\bin\foo.exe makes
// C:\TALM, then C:\TALM\bin. The result of mkdir is ignored, so directories that already exist do
// no harm.
void make_path(const std::string &path)
{
    for (size_t i = 1; i < path.size(); i++) {
        if ((path[i] == '\\' || path[i] == '/') && path[i - 1] != ':') crt::mkdir(path.substr(0, i).c_str());
    }
}

std::string map_destination(const std::string &member, std::string &out_dir, const char *dosdir,
                            const std::vector<custom_dir> &dirs)
{
    size_t first = member.find_first_of("\\/");
    size_t last = member.find_last_of("\\/");
    std::string prefix = dosdir;
    std::string dir_part = last == std::string::npos ? "" : member.substr(0, last + 1);
    if (first != std::string::npos && first > 0) {
        std::string top = member.substr(0, first);
        for (const custom_dir &d : dirs) {
            if (equals_nocase(top, d.name)) {
                prefix = d.path;
                dir_part = member.substr(first + 1, last - first);
                break;
            }
        }
    }
    out_dir = prefix + "\\" + dir_part;
    slashes_to_backslashes(out_dir);
    collapse_backslashes(out_dir);
    return last == std::string::npos ? member : member.substr(last + 1);
}

namespace {

bool valid_name_char(unsigned char c)
{
    // The test of c comes first because strchr also finds the terminating NUL, which would let a
    // zero byte through.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 128
        || (c && std::strchr("!#$%&'()-@^_`{}~", c));
}

// A device is a device under any extension and in every directory.
bool is_device_name(const std::string &base)
{
    static const char *const devices[] = {"con",  "nul",  "aux",  "prn",  "com1", "com2",
                                          "com3", "com4", "lpt1", "lpt2", "lpt3", "clock$"};
    for (const char *d : devices)
        if (equals_nocase(base, d)) return true;
    return false;
}

// The extension may run to a fourth character: packages ship names such as
// x.htm_, which DOS itself cuts to x.htm on creation and on every lookup.
constexpr size_t MAX_EXTENSION = 4;

bool is_valid_component(const std::string &c)
{
    size_t dot = c.find('.');
    std::string base = c.substr(0, dot);
    // An empty base refuses "." and "..", and also the empty component that a leading, doubled or
    // trailing backslash gives, so a valid path can't climb out of its directory.
    if (base.empty() || base.size() > 8) return false;
    if (dot != std::string::npos) {
        std::string ext = c.substr(dot + 1);
        if (ext.size() > MAX_EXTENSION || ext.find('.') != std::string::npos) return false;
    }
    for (size_t i = 0; i < c.size(); i++)
        if (i != dot && !valid_name_char((unsigned char)c[i])) return false;
    return !is_device_name(base);
}

} // namespace

bool is_device_name_of(const std::string &name) { return is_device_name(name.substr(0, name.find('.'))); }

bool is_valid_dos_path(const std::string &path)
{
    size_t start = 0;
    for (;;) {
        size_t end = path.find('\\', start);
        // For the last component end is npos and the count becomes very large; substr cuts it to
        // what is left. Slashes must be converted before the call, as '/' is not a valid name
        // character.
        if (!is_valid_component(path.substr(start, end - start))) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}
