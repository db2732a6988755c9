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
                           const config_settings &cfg, crt::FILE **zip_out, const std::string &progress_format,
                           const char *dosdir)
{
    *zip_out = nullptr;
    lowercase_text(name);
    std::string lsm_name = "appinfo\\" + name + ".lsm";
    if (!(flags & install_updating) && refuse_if_installed(name.c_str(), dosdir) != 0) return nullptr;
    std::string repository_zip;
    if (!local_zip) {
        const char *proxy_host = cfg.proxy_host.empty() ? nullptr : cfg.proxy_host.c_str();
        if (repository_package(db, name, temp, cfg.repositories, proxy_host, cfg.proxy_port, progress_format,
                               repository_zip)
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
    if (check_entries(&list, flags, lsm_name, "packages\\" + name + ".lst", old_files, dosdir, cfg.dirs) != 0) {
        zip_free_list(&list);
        crt::fclose(zip);
        return nullptr;
    }
    *zip_out = zip;
    return list;
}

namespace {

// The first line of a links\ member as the package ships it (a path relative
// to the package root), trimmed. -1 when the file cannot be opened, -2 when
// a read fails.
int read_link_target(const std::string &path, std::string &target)
{
    crt::FILE *f = crt::fopen(path.c_str(), "r");
    if (!f) return -1;
    char buf[512];
    size_t n = crt::fread(buf, 1, sizeof buf - 1, f);
    bool failed = crt::ferror(f) != 0;
    crt::fclose(f);
    if (failed) return -2;
    target.assign(buf, n);
    target = target.substr(0, target.find_first_of("\r\n"));
    trim_both(target);
    slashes_to_backslashes(target);
    return 0;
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

// A file is written under this name beside its place and renamed into it
// only when whole, so that a run cut short never leaves it half-made.
std::string scratch_name(const std::string &dest)
{
    size_t sep = dest.find_last_of("\\:");
    size_t dot = dest.rfind('.');
    return (dot != std::string::npos && (sep == std::string::npos || dot > sep) ? dest.substr(0, dot) : dest) + ".$$$";
}

// Moves a whole scratch file into its place (DOS rename never replaces).
bool move_into_place(const std::string &scratch, const std::string &dest)
{
    crt::remove(dest.c_str());
    if (crt::rename(scratch.c_str(), dest.c_str()) == 0) return true;
    crt::remove(scratch.c_str());
    return false;
}

// Rewrites an extracted links\ member (at scratch) as a batch launcher of
// its target and moves it to dest. Returns 1 when the member counts as an
// error (nothing is left at dest then), else 0.
int make_launcher(const std::string &scratch, const std::string &dest, const char *dosdir,
                  const std::vector<custom_dir> &dirs)
{
    std::string target;
    if (read_link_target(scratch, target) != 0) {
        catalogue_printf(3, 21, "Error: Failed to open link file '%s' for read access.", dest.c_str());
        crt::puts("");
        // After a failed extraction there is nothing to read: that member
        // is counted already.
        return crt::remove(scratch.c_str()) == 0 ? 1 : 0;
    }
    if (!is_valid_dos_path(target)) {
        catalogue_puts(3, 23, "Error: Package contains an invalid filename:");
        crt::printf(" %s\n", target.c_str());
        crt::remove(scratch.c_str());
        return 1;
    }
    std::string dir;
    std::string file = map_destination(target, dir, dosdir, dirs);
    if (!write_launcher(scratch, dir, file) || !move_into_place(scratch, dest)) {
        catalogue_printf(3, 22, "Error: Failed to open link file '%s' for write access.", dest.c_str());
        crt::puts("");
        crt::remove(scratch.c_str());
        return 1;
    }
    return 0;
}

void print_cannot_create(const std::string &path)
{
    catalogue_printf(3, 10, "Error: Could not create %s!", path.c_str());
    crt::puts("");
}

// True when dir (ending in '\\') is the packages directory however a member
// spells it: the disk also takes another case of the code page (packag\x88s)
// for it, so only DOS's canonical form tells.
bool is_packages_dir(const std::string &dir, const std::string &packages)
{
    std::string got;
    return dos::truename(dir.substr(0, dir.size() - 1).c_str(), got) == 0 && equals_nocase(got, packages);
}

// One member to extract: where it goes.
struct planned_member {
    const zip_entry *entry;
    std::string dir, dest;
};

// Extracts one member (a launcher rewritten); 1 when it counts as an error.
int extract_member(crt::FILE *zip, const planned_member &m, const char *dosdir, const std::vector<custom_dir> &dirs,
                   bool whole_first)
{
    const zip_entry *e = m.entry;
    bool is_link = starts_with_nocase(e->name, "links\\");
    std::string out = is_link || whole_first ? scratch_name(m.dest) : m.dest;
    int rc = zip_extract_entry(zip, e, out.c_str());
    if (rc == 0 && !is_link && out != m.dest && !move_into_place(out, m.dest)) rc = -2;
    int errors = 0;
    if (rc != 0) {
        catalogue_printf(8, 3, "Error while extracting '%s' to '%s'!", e->name.c_str(), m.dest.c_str());
        crt::printf(" [%d]\n", rc);
        errors = 1;
        if (is_link) make_launcher(out, m.dest, dosdir, dirs);
    } else if (is_link && make_launcher(out, m.dest, dosdir, dirs) != 0) {
        errors = 1; // the launcher was not written: not installed
    } else {
        crt::printf(" %s -> %s\n", e->name.c_str(), m.dir.c_str());
    }
    return errors;
}

} // namespace

long install_extract(const char *name, const char *dosdir, const std::vector<custom_dir> &dirs, zip_entry *list,
                     crt::FILE *zip)
{
    std::string lst = package_list_path(name, dosdir);
    std::string own_list = package_list_member(name);
    std::string lsm_name = package_lsm_member(name);
    make_path(lst);
    std::string packages;
    if (dos::truename((std::string(dosdir) + "\\packages").c_str(), packages) != 0) packages.clear();

    // Every destination is listed before any file is written, so that even a
    // member that fails (or a run that is cut short) is in the list.
    std::vector<planned_member> plan;
    const planned_member *lsm = nullptr;
    std::string list_text;
    long files = 0, errors = 0;
    std::string checked_dir;
    for (const zip_entry *e = list; e; e = e->next) {
        if ((e->flags & ZIP_DIRECTORY) || equals_nocase(e->name, own_list)) continue;
        planned_member m{e, "", ""};
        m.dest = map_destination(e->name, m.dir, dosdir, dirs);
        m.dest = m.dir + m.dest;
        if (m.dir != checked_dir && !packages.empty() && is_packages_dir(m.dir, packages)) {
            // Would replace this package's file list, or plant another's.
            catalogue_puts(3, 23, "Error: Package contains an invalid filename:");
            crt::printf(" %s\n", e->name.c_str());
            errors++;
            continue;
        }
        checked_dir = m.dir;
        list_text += m.dest + "\r\n";
        plan.push_back(std::move(m));
    }
    for (const planned_member &m : plan)
        if (m.entry->name == lsm_name) lsm = &m;

    crt::FILE *f = crt::fopen(lst.c_str(), "wb");
    bool listed = f && crt::fputs(list_text.c_str(), f) >= 0;
    if (f && crt::fclose(f) != 0) listed = false;
    if (!listed) {
        // Nothing is extracted that the list would not hold: the package
        // stays absent.
        print_cannot_create(lst);
        if (f) crt::remove(lst.c_str());
        zip_free_list(&list);
        return -2;
    }

    // The LSM is the record of the version: it comes last, and only when
    // every other member is in place, so an install cut short or failed
    // part-way is known by its missing LSM and installed again.
    std::string made_dir;
    for (const planned_member &m : plan) {
        if (&m == lsm) continue;
        if (m.dir != made_dir) {
            make_path(m.dest);
            made_dir = m.dir;
        }
        int failed = extract_member(zip, m, dosdir, dirs, false);
        errors += failed;
        files += !failed;
    }
    if (lsm && errors == 0) {
        make_path(lsm->dest);
        int failed = extract_member(zip, *lsm, dosdir, dirs, true);
        errors += failed;
        files += !failed;
    } else if (lsm) {
        catalogue_printf(3, 25, "Error: %s not installed: the package is incomplete.", lsm->dest.c_str());
        crt::puts("");
        errors++;
    }
    zip_free_list(&list);
    catalogue_printf(3, 19, "Package %s installed: %ld files extracted, %ld errors.", name, files, errors);
    crt::puts("");
    return errors;
}
