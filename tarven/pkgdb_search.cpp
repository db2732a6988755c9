// The search and vsearch actions over the package database.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue.h"
#include "pkgdb.h"
#include "stristr.h"
#include "talmora/crt.h"

namespace {

// Walks the package list hanging off the database root and prints one line for each package whose
// name or description contains the text, ignoring ASCII case, with its versions below when
// verbose. A single heap buffer of this size is refilled for every package and freed at the end.
constexpr size_t line_size = 80;

bool matches(const pkgdb_package *p, const char *text)
{
    return text == nullptr || stristr(p->name, text) != nullptr || stristr(p->description, text) != nullptr;
}

} // namespace

void search_packages(pkgdb *db, const char *text, int verbose, const std::vector<std::string> &repositories)
{
    crt::printf("\n");
    char *line = static_cast<char *>(malloc(line_size));
    if (line == nullptr) {
        catalogue_puts(5, 1, "Out of memory while processing package descriptions!");
        return;
    }
    int matched = 0;
    for (pkgdb_package *p = db != nullptr ? db->root.next : nullptr; p != nullptr; p = p->next) {
        if (!matches(p, text)) continue;
        matched++;
        int full = snprintf(line, line_size, "%s - %s", p->name, p->description);
        // snprintf returns the length the whole text needs, so 80 already means a cut. The dots
        // fill indexes 76 to 78 and the terminator at 79 stays.
        if (full >= static_cast<int>(line_size)) memcpy(line + line_size - 4, "...", 3); // 76 characters and "..."
        crt::printf("%s\n", line);
        if (!verbose) continue;
        for (pkgdb_version *v = p->versions; v != nullptr; v = v->next) {
            const char *repo = v->repository < repositories.size() ? repositories[v->repository].c_str() : "?";
            crt::printf(" -> ver %s at %s [%08lX]\n", v->version, repo, static_cast<unsigned long>(v->crc));
        }
        crt::printf("\n");
    }
    if (matched == 0) catalogue_puts(5, 0, "No package matched the search.");
    free(line);
}
