// Package database: the sorted package list and the repository index reader.
#include "pkgdb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "catalogue.h"
#include "line_reader.h"
#include "talmora/crt.h"

namespace {

constexpr size_t name_length = 8;
constexpr size_t description_keep = 76; // of a description over 78 characters
constexpr size_t description_limit = 78;
const char index_header[] = "QZ-REPOv1";

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The map key of a name: its first 8 characters, ASCII letters in lower case.
std::string name_key(const char *name)
{
    std::string key(name, strnlen(name, name_length));
    for (char &c : key) c = fold(c);
    return key;
}

// Copies text into a field of size bytes, cut to size - 1 characters.
void copy_cut(char *field, size_t size, const char *text)
{
    size_t len = strnlen(text, size - 1);
    memcpy(field, text, len);
    field[len] = '\0';
}

char *copy_description(const char *text)
{
    size_t len = strlen(text);
    bool cut = len > description_limit;
    size_t keep = cut ? description_keep : len;
    char *copy = static_cast<char *>(malloc(keep + (cut ? 4 : 1)));
    if (copy == nullptr) return nullptr;
    memcpy(copy, text, keep);
    strcpy(copy + keep, cut ? "..." : "");
    return copy;
}

void free_versions(pkgdb_version *v)
{
    while (v != nullptr) {
        pkgdb_version *next = v->next;
        delete v;
        v = next;
    }
}

// Ends the field at *p (TAB, CR, LF or NUL), cuts its trailing blanks and
// returns it; *p moves to the next field, or to nullptr when none follows.
char *next_field(char **p)
{
    char *start = *p;
    char *end = start + strcspn(start, "\t\r\n");
    *p = *end == '\t' ? end + 1 : nullptr;
    *end = '\0';
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) *--end = '\0';
    return start;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

pkgdb *pkgdb_new()
{
    pkgdb *db = new (std::nothrow) pkgdb;
    if (db == nullptr) return nullptr;
    db->root = pkgdb_package{};
    return db;
}

void pkgdb_free(pkgdb **db)
{
    if (*db == nullptr) return;
    pkgdb_package *p = (*db)->root.next;
    while (p != nullptr) {
        pkgdb_package *next = p->next;
        free_versions(p->versions);
        free(p->description);
        delete p;
        p = next;
    }
    delete *db;
    *db = nullptr;
}

pkgdb_package *pkgdb_add_package(pkgdb *db, pkgdb_package *after, const char *name, const char *description)
{
    pkgdb_package *pkg = new (std::nothrow) pkgdb_package{};
    if (pkg == nullptr) return nullptr;
    copy_cut(pkg->name, sizeof pkg->name, name);
    pkg->description = copy_description(description);
    if (pkg->description == nullptr) {
        delete pkg;
        return nullptr;
    }
    try {
        // Appending after the last package (a sorted index, the cache) needs no search.
        if (after->next == nullptr)
            db->by_name.emplace_hint(db->by_name.end(), name_key(pkg->name), pkg);
        else
            db->by_name.emplace(name_key(pkg->name), pkg);
    } catch (const std::bad_alloc &) {
        free(pkg->description);
        delete pkg;
        return nullptr;
    }
    pkg->next = after->next;
    after->next = pkg;
    return pkg;
}

int pkgdb_name_compare(const char *a, const char *b)
{
    for (size_t i = 0; i < name_length; i++) {
        unsigned char x = static_cast<unsigned char>(fold(a[i]));
        unsigned char y = static_cast<unsigned char>(fold(b[i]));
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) break;
    }
    return 0;
}

pkgdb_package *pkgdb_find(pkgdb *db, const char *name, pkgdb_package **previous)
{
    std::string key = name_key(name);
    // A name after every other (the next line of a sorted index) needs no search.
    if (!db->by_name.empty() && db->by_name.rbegin()->first < key) {
        if (previous != nullptr) *previous = db->by_name.rbegin()->second;
        return nullptr;
    }
    auto it = db->by_name.lower_bound(key);
    if (previous != nullptr) *previous = it == db->by_name.begin() ? &db->root : std::prev(it)->second;
    if (it != db->by_name.end() && it->first == key) return it->second;
    return nullptr;
}

bool pkgdb_add_version(pkgdb_package *pkg, int repository, const char *version, uint32_t crc)
{
    pkgdb_version *v = new (std::nothrow) pkgdb_version{};
    if (v == nullptr) return false;
    v->repository = static_cast<uint8_t>(repository);
    copy_cut(v->version, sizeof v->version, version);
    v->crc = crc;
    v->next = pkg->versions;
    pkg->versions = v;
    return true;
}

// Control bytes of an index field become '?': they would reach the terminal
// as escape sequences, and the cache file refuses them (every load would fail).
static void question_controls(char *field)
{
    for (; *field; field++)
        if (static_cast<unsigned char>(*field) < 32) *field = '?';
}

int pkgdb_parse_index_line(char *line, index_line *out)
{
    char *p = line;
    char *fields[4];
    for (int i = 0; i < 4; i++) {
        if (p == nullptr) return -1;
        fields[i] = next_field(&p);
    }
    uint32_t crc = 0;
    for (int i = 0; i < 8; i++) {
        int d = hex_digit(fields[3][i]);
        if (d < 0) return -1;
        crc = crc << 4 | static_cast<uint32_t>(d);
    }
    for (int i = 0; i < 3; i++) question_controls(fields[i]);
    out->name = fields[0];
    out->version = fields[1];
    out->description = fields[2];
    out->crc = crc;
    return 0;
}

int pkgdb_load_index(pkgdb *db, const char *path, int repository)
{
    crt::FILE *f = crt::fopen(path, "r");
    if (f == nullptr) {
        catalogue_printf(6, 3, "Error: Could not open the datafile at '%s'", path);
        crt::printf("\n");
        return -1;
    }
    char *line = nullptr;
    size_t size = 0;
    int result = 0;
    if (read_line_alloc(&line, &size, '\n', f) < 0) {
        catalogue_puts(6, 0, "Error: invalid index file (bad header)! Repository skipped.");
        result = -6;
    } else {
        char *p = line;
        if (strcmp(next_field(&p), index_header) != 0) {
            catalogue_puts(6, 0, "Error: invalid index file (bad header)! Repository skipped.");
            result = -7;
        }
    }
    while (result == 0 && read_line_alloc(&line, &size, '\n', f) >= 0) {
        if (line[0] == '\0' || line[0] == '\r' || line[0] == '\n') continue;
        index_line entry;
        if (pkgdb_parse_index_line(line, &entry) != 0) {
            catalogue_puts(6, 1, "Error: invalid index file! Repository skipped.");
            result = -7;
            break;
        }
        char name[name_length + 1];
        copy_cut(name, sizeof name, entry.name);
        pkgdb_package *previous;
        pkgdb_package *pkg = pkgdb_find(db, name, &previous);
        if (pkg == nullptr) pkg = pkgdb_add_package(db, previous, name, entry.description);
        if (pkg == nullptr) {
            catalogue_puts(6, 2, "Error: Out of memory while loading package database!");
            result = -1;
            break;
        }
        if (!pkgdb_add_version(pkg, repository, entry.version, entry.crc)) {
            catalogue_puts(6, 2, "Out of memory while loading package database!");
            result = -1;
            break;
        }
    }
    if (result == 0 && !crt::feof(f)) {
        // Stopped short of the end: a read error (the caller reports the
        // code), or no memory to grow the line.
        if (!crt::ferror(f)) catalogue_puts(6, 2, "Out of memory while loading package database!");
        result = -1;
    }
    free(line);
    crt::fclose(f);
    return result;
}
