// Install from a repository: the version choice with its menu, the package
// zip from a local repository or downloaded to TEMP, and its CRC check.
#include "install_repo.h"

#include <cctype>
#include <memory>
#include <new>

#include "catalogue.h"
#include "crc32.h"
#include "download.h"
#include "pkgdb.h"
#include "text.h"
#include "version.h"

namespace {

const char *repository_text(const std::vector<std::string> &repositories, const pkgdb_version *v)
{
    // The index comes from the database and may lie beyond the configured list. The menu then
    // shows "?", and repository_package refuses such a version if it is chosen.
    return v->repository < repositories.size() ? repositories[v->repository].c_str() : "?";
}

// One answer line without its LF; false when the input has ended. The whole
// line is taken, so what follows five characters is not the next answer.
bool read_answer(crt::FILE *in, std::string &line)
{
    line.clear();
    int c;
    while ((c = crt::fgetc(in)) != EOF && c != '\n') line += char(c);
    // A last line that ends without LF still counts as an answer; only an end of input with
    // nothing read gives false.
    return c != EOF || !line.empty();
}

const pkgdb_version *ask_version(const char *name, const pkgdb_version *versions,
                                 const std::vector<std::string> &repositories, crt::FILE *in)
{
    crt::puts("");
    catalogue_printf(3, 3, "%s is available from several repositories. Choose which one to use:", name);
    crt::puts("");
    long count = 0;
    for (const pkgdb_version *v = versions; v; v = v->next)
        crt::printf(" %ld) %s %s (%s)\n", ++count, name, v->version, repository_text(repositories, v));
    for (;;) {
        catalogue_printf(3, 4, "Your choice:");
        crt::fputc(' ', crt::c_stdout);
        // The prompt does not end in a newline, so it is flushed to be on screen before the
        // program waits for input.
        crt::fflush(crt::c_stdout);
        std::string line;
        bool answered = read_answer(in, line);
        long choice = menu_answer(line);
        // menu_answer gives 0 for text without digits, so the range test turns that away together
        // with negative and too large numbers.
        if (answered && choice >= 1 && choice <= count) {
            // Walks choice - 1 links from the head, the order in which the menu was numbered: 1
            // returns the head, 3 the third version.
            const pkgdb_version *v = versions;
            while (--choice) v = v->next;
            return v;
        }
        catalogue_puts(3, 5, "Invalid choice!");
        if (!answered) return nullptr; // no one is there to answer again
    }
}

} // namespace

long menu_answer(const std::string &line)
{
    // Blanks and the sign use up part of the five characters: 123456 gives 12345, and a blank
    // followed by 12345 gives 1234. The cut also keeps the value below 100000, so the sum can't
    // overflow.
    std::string text = line.substr(0, 5);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) i++;
    long value = 0;
    for (; i < text.size() && std::isdigit((unsigned char)text[i]); i++) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

const pkgdb_version *choose_version(const char *name, const pkgdb_version *versions,
                                    const std::vector<std::string> &repositories, crt::FILE *in)
{
    // The list must not be empty, because its head is read at once; repository_package checks this
    // first. A result of 0 keeps the version nearer the head. One negative result hands the whole
    // list to the menu, including versions already passed over.
    const pkgdb_version *best = versions;
    for (const pkgdb_version *v = versions->next; v; v = v->next) {
        int order = version_compare(best->version, v->version);
        if (order < 0) return ask_version(name, versions, repositories, in);
        if (order > 0) best = v;
    }
    return best;
}

int package_file_crc(const char *path, uint32_t *crc)
{
    constexpr size_t block = 4096;
    // The nothrow form gives nullptr when memory is short, so the failure ends in a message and -2
    // and not in an exception.
    std::unique_ptr<char[]> buf(new (std::nothrow) char[block]);
    if (!buf) {
        catalogue_puts(3, 15, "Error: Out of memory while computing the CRC of the package!");
        return -2;
    }
    crt::FILE *f = crt::fopen(path, "rb");
    if (!f) {
        catalogue_puts(3, 14, "Error: Failed to open the downloaded package. Installation aborted.");
        return -1;
    }
    uint32_t state = crc32_init();
    size_t n;
    while ((n = crt::fread(buf.get(), 1, block, f)) > 0) state = crc32_update(state, buf.get(), n);
    // fread returns 0 both at the end of the file and on an error, so the stream's error flag must
    // be asked, and before the file is closed. A CRC over half a file is never handed out: *crc is
    // set only on success.
    bool failed = crt::ferror(f) != 0;
    crt::fclose(f);
    if (failed) {
        catalogue_puts(3, 14, "Error: Failed to open the downloaded package. Installation aborted.");
        return -1;
    }
    *crc = crc32_finish(state);
    return 0;
}

int repository_package(pkgdb *db, const std::string &name, const char *temp,
                       const std::vector<std::string> &repositories, const char *proxy_host, int32_t proxy_port,
                       const std::string &progress_format, std::string &zip_path)
{
    pkgdb_package *pkg = db ? pkgdb_find(db, name.c_str(), nullptr) : nullptr;
    if (!pkg) {
        catalogue_printf(3, 1, "No package '%s' found in online repositories.", name.c_str());
        crt::puts("");
        return -1;
    }
    if (!pkg->versions) {
        catalogue_printf(3, 2, "Package '%s' is not available in repositories.", name.c_str());
        crt::puts("");
        return -1;
    }
    const pkgdb_version *v = choose_version(name.c_str(), pkg->versions, repositories, crt::c_stdin);
    if (!v) return -1;
    // This must come before the index is used just below. It catches a version whose repository is
    // not in the configured list.
    if (v->repository >= repositories.size()) {
        catalogue_printf(3, 2, "Package '%s' is not available in repositories.", name.c_str());
        crt::puts("");
        return -1;
    }
    const std::string &repo = repositories[v->repository];
    if (is_local_path(repo)) {
        // The name is appended directly, so the repository text has to end in its own separator.
        zip_path = repo + name + ".zip";
    } else {
        std::string url = repo + name + ".zip";
        catalogue_printf(3, 6, "Downloading package %s...", url.c_str());
        crt::puts("");
        zip_path = std::string(temp) + "\\tarven.tmp";
        // A result of 0 counts as a failure like a negative one. Whatever part of the file was
        // written is then removed.
        if (http_get(url.c_str(), zip_path.c_str(), proxy_host, proxy_port, progress_format.c_str()) <= 0) {
            crt::remove(zip_path.c_str());
            catalogue_puts(3, 7, "Error downloading package. Aborted.");
            return -1;
        }
    }
    uint32_t crc = 0;
    // Only a downloaded copy may be deleted on failure. In a local repository zip_path names the
    // repository's own file, which must stay. On success the download is left in place too,
    // because install_prepare opens it next.
    bool downloaded = !is_local_path(repo);
    if (package_file_crc(zip_path.c_str(), &crc) != 0) {
        if (downloaded) crt::remove(zip_path.c_str());
        return -1;
    }
    if (crc != v->crc) {
        if (downloaded) crt::remove(zip_path.c_str());
        catalogue_puts(3, 13, "Error: Downloaded package had wrong CRC. Installation aborted.");
        return -1;
    }
    return 0;
}
