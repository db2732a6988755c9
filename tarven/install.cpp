// Install: the checks before anything is written, then the file list, the
// members and the launchers.
#include "install.h"

#include <cstring>

#include "catalogue.h"
#include "install_repo.h"
#include "local_packages.h"
#include "talmora/dos.h"
#include "text.h"

namespace {

bool starts_with(const std::string &text, const char *prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool starts_with_nocase(const std::string &text, const std::string &prefix)
{
    return text.size() >= prefix.size() && equals_nocase(text.substr(0, prefix.size()), prefix);
}

bool in_file_list(const std::vector<std::string> &files, const std::string &path)
{
    for (const std::string &f : files)
        if (equals_nocase(f, path)) return true;
    return false;
}

// Members dropped before any check: directories, and the parts the install
// flags leave out.
bool is_dropped(const zip_entry *e, uint32_t flags)
{
    if ((e->flags & ZIP_DIRECTORY) || (!e->name.empty() && e->name.back() == '\\')) return true;
    if ((flags & install_no_sources) && starts_with(e->name, "source\\")) return true;
    return (flags & install_no_links) && starts_with(e->name, "links\\");
}

// One entry's checks, after its name is converted. 0, or -1 after the message.
int check_entry(const zip_entry *e, const std::vector<std::string> &old_files, const char *dosdir,
                const std::vector<custom_dir> &dirs)
{
    if (!is_valid_dos_path(e->name)) {
        catalogue_puts(3, 23, "Error: Package contains an invalid filename:");
        crt::printf(" %s\n", e->name.c_str());
        return -1;
    }
    std::string dir;
    std::string dest = map_destination(e->name, dir, dosdir, dirs);
    dest = dir + dest;
    if (!in_file_list(old_files, dest) && file_exists(dest.c_str())) {
        catalogue_puts(3, 9, "Error: Package contains a file that already exists locally:");
        crt::printf(" %s\n", dest.c_str());
        return -1;
    }
    if (e->flags & ZIP_ENCRYPTED) {
        catalogue_printf(3, 20, "Error: Package contains an encrypted file:");
        crt::printf("\n %s\n", e->name.c_str());
        return -1;
    }
    if (e->method != 0 && e->method != 8 && e->method != 14) {
        catalogue_printf(8, 2,
                         "Error: Package contains a file compressed with an unsupported method (%d):", int(e->method));
        crt::printf("\n %s\n", e->name.c_str());
        return -1;
    }
    return 0;
}

// Converts, filters and checks the entries in place. 0, or -1 after the message.
int check_entries(zip_entry **list, uint32_t flags, const std::string &lsm_name, const std::string &own_list,
                  const std::vector<std::string> &old_files, const char *dosdir, const std::vector<custom_dir> &dirs)
{
    bool has_lsm = false;
    for (zip_entry **link = list; *link;) {
        zip_entry *e = *link;
        slashes_to_backslashes(e->name);
        lowercase_text(e->name);
        if (is_dropped(e, flags)) {
            *link = e->next;
            delete e;
            continue;
        }
        // Another package's file list would plant a package that a later
        // remove trusts, and a name the disk takes for the package's own list
        // (in another case of the code page) would replace that list.
        if (starts_with(e->name, "packages\\") && e->name != own_list) {
            catalogue_puts(3, 23, "Error: Package contains an invalid filename:");
            crt::printf(" %s\n", e->name.c_str());
            return -1;
        }
        if (check_entry(e, old_files, dosdir, dirs) != 0) return -1;
        if (e->name == lsm_name) has_lsm = true;
        link = &e->next;
    }
    if (!has_lsm) {
        catalogue_printf(3, 12, "Error: Package do not contain the %s file! Not a valid Talmora package.",
                         lsm_name.c_str());
        crt::puts("");
        return -1;
    }
    return 0;
}

} // namespace

bool is_package_installed(const char *name, const char *dosdir)
{
    return file_exists(package_list_path(name, dosdir).c_str());
}

int refuse_if_installed(const char *name, const char *dosdir)
{
    if (!is_package_installed(name, dosdir)) return 0;
    catalogue_printf(3, 18, "Package %s is already installed! You might want to use the 'update' action.", name);
    crt::puts("");
    return -1;
}

zip_entry *install_prepare(pkgdb *db, std::string &name, const char *temp, const char *local_zip, uint32_t flags,
                           const std::vector<std::string> &repositories, crt::FILE **zip_out, const char *proxy_host,
                           int32_t proxy_port, const std::string &progress_format, const char *dosdir,
                           const std::vector<custom_dir> &dirs)
{
    *zip_out = nullptr;
    lowercase_text(name);
    std::string lsm_name = "appinfo\\" + name + ".lsm";
    if (!(flags & install_updating) && refuse_if_installed(name.c_str(), dosdir) != 0) return nullptr;
    std::string repository_zip;
    if (!local_zip) {
        if (repository_package(db, name, temp, repositories, proxy_host, proxy_port, progress_format, repository_zip)
            != 0)
            return nullptr;
        local_zip = repository_zip.c_str();
    }

    crt::FILE *zip = crt::fopen(local_zip, "rb");
    zip_entry *list = zip ? zip_read_entries(zip) : nullptr;
    if (!list) {
        catalogue_puts(3, 8, "Error: Invalid zip archive! Package not installed.");
        if (zip) crt::fclose(zip);
        return nullptr;
    }
    std::vector<std::string> old_files;
    if (flags & install_updating) read_package_file_list(name.c_str(), dosdir, old_files);
    if (check_entries(&list, flags, lsm_name, "packages\\" + name + ".lst", old_files, dosdir, dirs) != 0) {
        zip_free_list(&list);
        crt::fclose(zip);
        return nullptr;
    }
    *zip_out = zip;
    return list;
}

namespace {

// The first line of a links\ member as the package ships it (a path relative
// to the package root), trimmed. false when the file cannot be read.
bool read_link_target(const std::string &path, std::string &target)
{
    crt::FILE *f = crt::fopen(path.c_str(), "r");
    if (!f) return false;
    char buf[512];
    size_t n = crt::fread(buf, 1, sizeof buf - 1, f);
    crt::fclose(f);
    target.assign(buf, n);
    target = target.substr(0, target.find_first_of("\r\n"));
    trim_both(target);
    slashes_to_backslashes(target);
    return true;
}

bool write_launcher(const std::string &path, const std::string &dir, const std::string &file)
{
    crt::FILE *f = crt::fopen(path.c_str(), "wb");
    if (!f) return false;
    int n = crt::fprintf(f, "@ECHO OFF\r\nREM TARVEN link file\r\n%s%s %%1 %%2 %%3 %%4 %%5 %%6 %%7 %%8 %%9\r\n",
                         dir.c_str(), file.c_str());
    bool closed = crt::fclose(f) == 0;
    return closed && n > 0;
}

// Rewrites an extracted links\ member as a batch launcher of its target.
// Returns 1 when the member counts as an error (its raw text is then
// deleted, so it never runs as a batch file), else 0.
int make_launcher(const std::string &path, const char *dosdir, const std::vector<custom_dir> &dirs)
{
    std::string target;
    if (!read_link_target(path, target)) {
        catalogue_printf(3, 21, "Error: Failed to open link file '%s' for read access.", path.c_str());
        crt::puts("");
        // An extracted member that cannot be read back must not stay as a
        // batch file either (after a failed extraction there is none).
        return crt::remove(path.c_str()) == 0 ? 1 : 0;
    }
    if (!is_valid_dos_path(target)) {
        catalogue_puts(3, 23, "Error: Package contains an invalid filename:");
        crt::printf(" %s\n", target.c_str());
        crt::remove(path.c_str());
        return 1;
    }
    std::string dir;
    std::string file = map_destination(target, dir, dosdir, dirs);
    if (!write_launcher(path, dir, file)) {
        catalogue_printf(3, 22, "Error: Failed to open link file '%s' for write access.", path.c_str());
        crt::puts("");
        crt::remove(path.c_str());
        return 1;
    }
    return 0;
}

// Lists a destination before its member is extracted. false when the line
// cannot be written: the member is then not installed.
bool list_destination(crt::FILE *lst, const std::string &dest)
{
    return crt::fputs((dest + "\r\n").c_str(), lst) >= 0 && crt::fflush(lst) == 0;
}

void print_cannot_create(const std::string &path)
{
    catalogue_printf(3, 10, "Error: Could not create %s!", path.c_str());
    crt::puts("");
}

// True when dir (ending in '\\') is the packages directory however a member
// spells it: the disk also takes another case of the code page (packag\x88s)
// for it, so only DOS's canonical form tells.
bool is_packages_dir(const std::string &dir, const char *dosdir)
{
    std::string got, packages;
    return dos::truename(dir.substr(0, dir.size() - 1).c_str(), got) == 0
        && dos::truename((std::string(dosdir) + "\\packages").c_str(), packages) == 0 && equals_nocase(got, packages);
}

} // namespace

long install_extract(const char *name, const char *dosdir, const std::vector<custom_dir> &dirs, zip_entry *list,
                     crt::FILE *zip)
{
    std::string lst = package_list_path(name, dosdir);
    make_path(lst);
    crt::FILE *f = crt::fopen(lst.c_str(), "wb");
    if (!f) {
        print_cannot_create(lst);
        zip_free_list(&list);
        return -2;
    }
    std::string own_list = package_list_member(name);
    std::string made_dir;
    long files = 0, errors = 0;
    bool list_failed = false;
    for (const zip_entry *e = list; e; e = e->next) {
        if ((e->flags & ZIP_DIRECTORY) || equals_nocase(e->name, own_list)) continue;
        std::string dir;
        std::string dest = map_destination(e->name, dir, dosdir, dirs);
        dest = dir + dest;
        if (is_packages_dir(dir, dosdir)) {
            // Would replace this package's file list, or plant another's.
            catalogue_puts(3, 23, "Error: Package contains an invalid filename:");
            crt::printf(" %s\n", e->name.c_str());
            errors++;
            continue;
        }
        if (!list_destination(f, dest)) {
            print_cannot_create(lst);
            list_failed = true;
            errors++;
            continue;
        }
        if (dir != made_dir) {
            make_path(dest);
            made_dir = dir;
        }
        bool is_link = starts_with_nocase(e->name, "links\\");
        int rc = zip_extract_entry(zip, e, dest.c_str());
        if (rc != 0) {
            catalogue_printf(8, 3, "Error while extracting '%s' to '%s'!", e->name.c_str(), dest.c_str());
            crt::printf(" [%d]\n", rc);
            errors++;
            if (is_link) errors += make_launcher(dest, dosdir, dirs);
        } else if (is_link && make_launcher(dest, dosdir, dirs) != 0) {
            errors++; // the launcher was not written (and is gone): not installed
        } else {
            crt::printf(" %s -> %s\n", e->name.c_str(), dir.c_str());
            files++;
        }
    }
    if (crt::fclose(f) != 0 && !list_failed) {
        print_cannot_create(lst);
        errors++;
    }
    zip_free_list(&list);
    catalogue_printf(3, 19, "Package %s installed: %ld files extracted, %ld errors.", name, files, errors);
    crt::puts("");
    return errors;
}
