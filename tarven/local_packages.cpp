// Installed packages: LSM versions, the installed-package scan, listlocal,
// listfiles and remove.
#include "local_packages.h"

#include <algorithm>
#include <set>

#include "catalogue.h"
#include "install.h"
#include "stristr.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "text.h"

namespace {

// Reads one line without its LF: 1, 0 at the end of the file, -1 when a
// read fails (a read error is never taken for the end).
int read_line(crt::FILE *f, std::string &line)
{
    line.clear();
    int c;
    while ((c = crt::fgetc(f)) != EOF && c != '\n') line += char(c);
    // A failed read gives -1 even when some characters had already arrived, so a cut line is not
    // passed on as a whole one.
    if (c == EOF && crt::ferror(f)) return -1;
    // A last line without LF is returned as a line; the call after it then finds nothing and
    // returns 0. An empty line in the middle of the file gives 1.
    return c != EOF || !line.empty() ? 1 : 0;
}

// Every line of the file; 0, or -1 when a read fails.
int read_lines(crt::FILE *f, std::vector<std::string> &lines)
{
    std::string line;
    int rc;
    while ((rc = read_line(f, line)) > 0) lines.push_back(line);
    // The loop stops on 0 or -1, so the last result is the answer. After -1 the vector still holds
    // the lines read so far, and the callers drop them.
    return rc;
}

void print_read_error(const char *path)
{
    catalogue_printf(9, 2, "Error: Could not read %s.", path);
    crt::puts("");
}

bool is_absolute(const std::string &path)
{
    // A drive letter is enough, so C:foo is also taken as it stands and gets no prefix.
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
    // The casts matter: tolower is undefined for negative values, which a plain char gives for
    // bytes from 128 up. Both the sorted package names and the directory set rest on this order.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower((unsigned char)x) < std::tolower((unsigned char)y);
    });
}

bool has_lst_extension(const std::string &name)
{
    // Five characters are the least that leave a package name before the extension, so a file
    // called just .lst does not count.
    return name.size() >= 5 && equals_nocase(name.substr(name.size() - 4), ".lst");
}

// Opens the package's .lst file in text mode. 0; -1 when the package is not
// installed (nothing printed); -2 after 4.1 when the list cannot be opened.
int open_package_list(const char *name, const char *dosdir, crt::FILE **f)
{
    std::string lst = package_list_path(name, dosdir);
    // Testing for the file first tells "not installed" from "cannot be opened". The first case is
    // silent because each caller has its own message for it.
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

// The path is relative to DOSDIR, in the form that member names and relative list lines have, so
// install_extract and remove_package can compare it with them directly.
std::string package_list_member(const char *name) { return std::string("packages\\") + name + ".lst"; }

std::string package_lsm_member(const char *name) { return std::string("appinfo\\") + name + ".lsm"; }

// Install writes the list first and the LSM last, and remove deletes the LSM first. A list without
// its LSM therefore marks a package whose install or removal did not finish.
bool is_package_incomplete(const char *name, const char *dosdir)
{
    return file_exists(package_list_path(name, dosdir).c_str())
        && !file_exists((std::string(dosdir) + "\\" + package_lsm_member(name)).c_str());
}

// Returns 0 when the file starts with a begin3 line, even if no version follows (out is then
// empty); -1 when it can't be opened or starts otherwise; -2 after a message when a read fails.
// The capacity counts a closing NUL as a C buffer would: 64 keeps at most 63 characters.
int lsm_read_version(const char *path, std::string &out, size_t capacity)
{
    crt::FILE *f = crt::fopen(path, "r");
    if (!f) return -1;
    std::string line;
    int rc = read_line(f, line);
    bool begins = rc > 0;
    if (begins) {
        // A CR left at the end of the line would make the comparison with begin3 fail.
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        begins = equals_nocase(line.substr(0, 64), "begin3");
    }
    out.clear();
    // When begins is false no further line is read and rc keeps the first result, so a read error
    // on the very first line is still reported below.
    while (begins && (rc = read_line(f, line)) > 0) {
        line = line.substr(0, 127);
        // The line is split at its first colon, so a value may contain more of them: Version: 1:2
        // gives 1:2. Lines without a key before the colon are skipped.
        size_t colon = line.find(':', 1);
        if (line.empty() || line[0] == ':' || colon == std::string::npos) continue;
        std::string key = line.substr(0, colon), value = line.substr(colon + 1);
        trim_both(key);
        trim_both(value);
        // The search goes on to the end of the file, so if there are several version lines the
        // last one counts.
        if (equals_nocase(key, "version")) out = value.substr(0, capacity ? capacity - 1 : 0);
    }
    crt::fclose(f);
    if (rc < 0) {
        print_read_error(path);
        return -2;
    }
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
        // The test for a leading dot also drops the "." and ".." entries. A null filter lets every
        // list through.
        if (file[0] == '.' || !has_lst_extension(file) || (filter && !stristr(file.c_str(), filter))) continue;
        names.push_back(file.substr(0, file.size() - 4));
    }
    crt::closedir(d);
    // The sort must come before the versions are read, because versions[i] belongs to names[i] and
    // only the names are sorted.
    std::stable_sort(names.begin(), names.end(), less_nocase);
    for (const std::string &name : names) {
        std::string version;
        std::string lsm = std::string(dosdir) + "\\appinfo\\" + name + ".lsm";
        // An LSM that is absent, malformed or unreadable does not stop the scan; the package is
        // listed with this text in place of its version.
        if (lsm_read_version(lsm.c_str(), version, 64) != 0) version = "(unknown version)";
        versions.push_back(version);
    }
    return int(names.size());
}

void list_local_packages(const char *filter, const char *dosdir)
{
    std::vector<std::string> names, versions;
    int n = scan_local_packages(names, versions, filter, dosdir);
    // The scan has already printed why it failed.
    if (n < 0) return;
    if (n == 0) catalogue_puts(5, 0, "No package matched the search.");
    for (int i = 0; i < n; i++) crt::printf("%s %s\n", names[i].c_str(), versions[i].c_str());
}

int read_package_file_list(const char *name, const char *dosdir, std::vector<std::string> &files)
{
    files.clear();
    crt::FILE *f;
    int rc = open_package_list(name, dosdir, &f);
    // Only -1 needs a message here, as open_package_list prints its own for -2. Both become -1 for
    // the caller.
    if (rc == -1) {
        catalogue_printf(9, 1, "Error: Local package %s not found.", name);
        crt::puts("");
    }
    if (rc != 0) return -1;
    std::vector<std::string> lines;
    rc = read_lines(f, lines);
    crt::fclose(f);
    if (rc < 0) {
        catalogue_puts(4, 2, "Error reading lst file!");
        return -1;
    }
    // Lines ending in a backslash name directories and are left out; the others become full paths.
    for (std::string &line : lines)
        if (prepare_line(line) && line.back() != '\\') files.push_back(full_path(line, dosdir));
    // The caller gets the files in the reverse of their order in the list: the last one listed
    // comes first.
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

// Orders the set without regard to case, so BIN and bin from two lines are kept as one directory.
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

namespace {

bool still_there(const std::string &path)
{
    uint16_t attr;
    return dos::get_attributes(path.c_str(), attr) == 0;
}

// Deletes a file; false (after 4.6) when it stays.
bool delete_file(const std::string &path)
{
    // A remove that fails because the file is already gone counts as done. Without the second
    // test, a file the user had deleted by hand would keep the package from ever being removed.
    if (crt::remove(path.c_str()) == 0 || !still_there(path)) return true;
    catalogue_printf(4, 6, "Error: Could not remove %s!", path.c_str());
    crt::puts("");
    return false;
}

// Replaces the package's list by the lines that are left (written whole
// under a scratch name first); false when it could not be.
bool keep_remaining(const char *name, const char *dosdir, const std::vector<std::string> &left)
{
    std::string lst = package_list_path(name, dosdir);
    std::string scratch = std::string(dosdir) + "\\packages\\" + name + ".$$$";
    crt::FILE *f = crt::fopen(scratch.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const std::string &line : left) ok = ok && crt::fputs((line + "\r\n").c_str(), f) >= 0;
    // The close stands first so that it happens even after a failed write. Its result counts as
    // well, because buffered text may reach the disk only then.
    ok = crt::fclose(f) == 0 && ok;
    if (ok) {
        // DOS rename does not replace an existing file, so the old list has to go before the
        // scratch file can take its name.
        crt::remove(lst.c_str());
        ok = crt::rename(scratch.c_str(), lst.c_str()) == 0;
    }
    if (!ok) crt::remove(scratch.c_str());
    return ok;
}

} // namespace

// Deletes the listed files, then the directories left empty, and the list itself last. Returns 0
// when all is gone, -1 when the package is not installed, -2 when its list can't be opened or read
// (nothing has been deleted then), and -3 when something stayed.
int remove_package(const char *name, const char *dosdir)
{
    crt::FILE *f;
    int rc = open_package_list(name, dosdir, &f);
    if (rc == -1) {
        catalogue_printf(4, 0, "Package %s is not installed, so not removed.", name);
        crt::puts("");
    }
    if (rc != 0) return rc;
    std::vector<std::string> lines;
    rc = read_lines(f, lines);
    crt::fclose(f);
    if (rc < 0) {
        // Half a list would leave the rest of the package to no one.
        catalogue_puts(4, 2, "Error reading lst file!");
        return -2;
    }
    std::string own_list = package_list_member(name);
    std::string lsm = std::string(dosdir) + "\\" + package_lsm_member(name);
    // Holds the directories as the lines spell them, relative or absolute; full_path is applied
    // only when they are removed.
    std::set<std::string, nocase_order> dirs;
    std::vector<std::string> files;
    for (std::string &line : lines) {
        if (!prepare_line(line)) continue;
        collect_directories(line, dirs);
        // The package's own list is not deleted with the files. It has to last until everything
        // else is gone, or a removal cut short could not be repeated.
        if (line.back() == '\\' || equals_nocase(line, own_list)) continue;
        // The LSM goes first: a removal cut short leaves a package known to
        // be incomplete.
        if (equals_nocase(full_path(line, dosdir), lsm))
            files.insert(files.begin(), line);
        else
            files.push_back(line);
    }
    std::vector<std::string> left;
    for (const std::string &line : files) {
        std::string path = full_path(line, dosdir);
        catalogue_printf(4, 4, "removing %s", path.c_str());
        crt::puts("");
        // Keeps the line as the list has it, not the full path, so that a relative line is still
        // relative in the rewritten list.
        if (!delete_file(path)) left.push_back(line);
    }

    // Longest first, so a directory goes before its parent; only empty ones go.
    std::vector<std::string> order(dirs.begin(), dirs.end());
    // A parent's path is shorter than its child's, so sorting by length is enough: C:\TALM\bin (11
    // characters) is tried before C:\TALM (7).
    std::stable_sort(order.begin(), order.end(),
                     [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    // The set holds C: for absolute lines, which is no directory to remove. The result of rmdir is
    // ignored, so a directory that still holds other files simply stays.
    for (const std::string &dir : order)
        if (!is_drive_root(dir)) crt::rmdir(full_path(dir, dosdir).c_str());

    // What stays keeps its list, so that the removal can be repeated.
    if (!left.empty()) {
        // From here on the list names only the files that could not be deleted, so a second
        // removal tries just those.
        if (!keep_remaining(name, dosdir, left)) {
            catalogue_printf(4, 6, "Error: Could not remove %s!", package_list_path(name, dosdir).c_str());
            crt::puts("");
        }
        catalogue_printf(4, 7, "Package %s was not removed completely.", name);
        crt::puts("");
        return -3;
    }
    // Reached only when no listed file is left. If the list itself can't be deleted, the package
    // still counts as installed, hence -3.
    if (!delete_file(package_list_path(name, dosdir))) {
        catalogue_printf(4, 7, "Package %s was not removed completely.", name);
        crt::puts("");
        return -3;
    }
    catalogue_printf(4, 5, "Package %s has been removed.", name);
    crt::puts("");
    return 0;
}
