// Installed packages: LSM versions, the installed-package scan, listlocal,
// listfiles and remove.
#include "local_packages.h"

#include <algorithm>
#include <set>

#include "catalogue.h"
#include "install.h"
#include "stristr.h"
#include "talmora/crt.h"
#include "text.h"

namespace {

// Reads one line without its LF; false at the end of the file.
bool read_line(crt::FILE *f, std::string &line)
{
    line.clear();
    int c;
    while ((c = crt::fgetc(f)) != EOF && c != '\n') line += char(c);
    return c != EOF || !line.empty();
}

bool is_absolute(const std::string &path)
{
    return (!path.empty() && path[0] == '\\') || (path.size() >= 2 && path[1] == ':');
}

std::string full_path(const std::string &line, const char *dosdir)
{
    return is_absolute(line) ? line : std::string(dosdir) + "\\" + line;
}

// A .lst line as the readers take it: trailing blanks cut, '/' made '\'.
// false for an empty line.
bool prepare_line(std::string &line)
{
    trim_right(line);
    slashes_to_backslashes(line);
    return !line.empty();
}

bool less_nocase(const std::string &a, const std::string &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower((unsigned char)x) < std::tolower((unsigned char)y);
    });
}

bool has_lst_extension(const std::string &name)
{
    return name.size() >= 5 && equals_nocase(name.substr(name.size() - 4), ".lst");
}

// Opens the package's .lst file in text mode. 0; -1 when the package is not
// installed (nothing printed); -2 after 4.1 when the list cannot be opened.
int open_package_list(const char *name, const char *dosdir, crt::FILE **f)
{
    std::string lst = package_list_path(name, dosdir);
    if (!file_exists(lst.c_str())) return -1;
    *f = crt::fopen(lst.c_str(), "r");
    if (!*f) {
        catalogue_puts(4, 1, "Error opening lst file!");
        return -2;
    }
    return 0;
}

} // namespace

std::string package_list_path(const char *name, const char *dosdir)
{
    return std::string(dosdir) + "\\" + package_list_member(name);
}

std::string package_list_member(const char *name) { return std::string("packages\\") + name + ".lst"; }

int lsm_read_version(const char *path, std::string &out, size_t capacity)
{
    crt::FILE *f = crt::fopen(path, "r");
    if (!f) return -1;
    std::string line;
    bool begins = read_line(f, line);
    if (begins) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        begins = equals_nocase(line.substr(0, 64), "begin3");
    }
    out.clear();
    while (begins && read_line(f, line)) {
        line = line.substr(0, 127);
        size_t colon = line.find(':', 1);
        if (line.empty() || line[0] == ':' || colon == std::string::npos) continue;
        std::string key = line.substr(0, colon), value = line.substr(colon + 1);
        trim_both(key);
        trim_both(value);
        if (equals_nocase(key, "version")) out = value.substr(0, capacity ? capacity - 1 : 0);
    }
    crt::fclose(f);
    return begins ? 0 : -1;
}

int scan_local_packages(std::vector<std::string> &names, std::vector<std::string> &versions, const char *filter,
                        const char *dosdir)
{
    names.clear();
    versions.clear();
    std::string dir = std::string(dosdir) + "\\packages";
    crt::DIR *d = crt::opendir(dir.c_str());
    if (!d) {
        catalogue_printf(9, 0, "Error: Could not access the %s directory.", dir.c_str());
        crt::puts("");
        return -1;
    }
    while (crt::dirent *e = crt::readdir(d)) {
        std::string file = e->d_name;
        if (file[0] == '.' || !has_lst_extension(file) || (filter && !stristr(file.c_str(), filter))) continue;
        names.push_back(file.substr(0, file.size() - 4));
    }
    crt::closedir(d);
    std::stable_sort(names.begin(), names.end(), less_nocase);
    for (const std::string &name : names) {
        std::string version;
        std::string lsm = std::string(dosdir) + "\\appinfo\\" + name + ".lsm";
        if (lsm_read_version(lsm.c_str(), version, 64) != 0) version = "(unknown version)";
        versions.push_back(version);
    }
    return int(names.size());
}

void list_local_packages(const char *filter, const char *dosdir)
{
    std::vector<std::string> names, versions;
    int n = scan_local_packages(names, versions, filter, dosdir);
    if (n < 0) return;
    if (n == 0) catalogue_puts(5, 0, "No package matched the search.");
    for (int i = 0; i < n; i++) crt::printf("%s %s\n", names[i].c_str(), versions[i].c_str());
}

int read_package_file_list(const char *name, const char *dosdir, std::vector<std::string> &files)
{
    files.clear();
    crt::FILE *f;
    int rc = open_package_list(name, dosdir, &f);
    if (rc == -1) {
        catalogue_printf(9, 1, "Error: Local package %s not found.", name);
        crt::puts("");
    }
    if (rc != 0) return -1;
    std::string line;
    while (read_line(f, line))
        if (prepare_line(line) && line.back() != '\\') files.push_back(full_path(line, dosdir));
    crt::fclose(f);
    std::reverse(files.begin(), files.end());
    return 0;
}

void list_package_files(const char *name, const char *dosdir)
{
    std::vector<std::string> files;
    if (read_package_file_list(name, dosdir, files) != 0) return;
    for (const std::string &path : files) crt::printf("%s\n", path.c_str());
}

namespace {

struct nocase_order {
    bool operator()(const std::string &a, const std::string &b) const { return less_nocase(a, b); }
};

// Adds the directories along a .lst line: for C:\TALM\bin\foo.exe these are
// C:, C:\TALM and C:\TALM\bin; for bin\foo.exe just bin.
void collect_directories(const std::string &line, std::set<std::string, nocase_order> &dirs)
{
    size_t last = std::string::npos;
    for (size_t i = 1; i < line.size(); i++)
        if (line[i] == '\\' && line[i - 1] != ':') last = i;
    if (last == std::string::npos) return;
    std::string part = line.substr(0, last);
    for (size_t i = 0; i < part.size(); i++)
        if (part[i] == '\\' && i > 0) dirs.insert(part.substr(0, i));
    dirs.insert(part);
}

bool is_drive_root(const std::string &dir) { return dir.size() == 2 && dir[1] == ':'; }

} // namespace

int remove_package(const char *name, const char *dosdir)
{
    crt::FILE *f;
    int rc = open_package_list(name, dosdir, &f);
    if (rc == -1) {
        catalogue_printf(4, 0, "Package %s is not installed, so not removed.", name);
        crt::puts("");
    }
    if (rc != 0) return rc;
    std::string own_list = package_list_member(name);
    std::set<std::string, nocase_order> dirs;
    std::string line;
    while (read_line(f, line)) {
        if (!prepare_line(line)) continue;
        collect_directories(line, dirs);
        if (line.back() == '\\' || equals_nocase(line, own_list)) continue;
        std::string path = full_path(line, dosdir);
        catalogue_printf(4, 4, "removing %s", path.c_str());
        crt::puts("");
        crt::remove(path.c_str());
    }
    crt::fclose(f);

    // Longest first, so a directory goes before its parent; only empty ones go.
    std::vector<std::string> order(dirs.begin(), dirs.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    for (const std::string &dir : order)
        if (!is_drive_root(dir)) crt::rmdir(full_path(dir, dosdir).c_str());

    crt::remove(package_list_path(name, dosdir).c_str());
    catalogue_printf(4, 5, "Package %s has been removed.", name);
    crt::puts("");
    return 0;
}
