// Package database: the sorted package list and the repository index reader.
#include "pkgdb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "catalogue.h"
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

namespace {

// The whole file in binary, as text mode would give it: up to its first
// Ctrl-Z, CR LF read as LF. 0, -1 when a read fails, -2 when memory is
// short.
int read_index_text(crt::FILE *f, std::string &text)
{
    constexpr size_t block = 64 * 1024;
    try {
        // One allocation for a file of known size; more blocks if it grew.
        long size = crt::fseek(f, 0, SEEK_END) == 0 ? crt::ftell(f) : -1;
        if (size < 0 || crt::fseek(f, 0, SEEK_SET) != 0) size = 0;
        text.resize(size_t(size) + 1);
        size_t got = crt::fread(&text[0], 1, text.size(), f);
        text.resize(got);
        while (got > size_t(size)) {
            size_t at = text.size();
            text.resize(at + block);
            got = crt::fread(&text[at], 1, block, f);
            text.resize(at + got);
            if (got < block) break;
        }
    } catch (const std::bad_alloc &) {
        return -2;
    }
    if (crt::ferror(f)) return -1;
    size_t eof = text.find('\x1a');
    if (eof != std::string::npos) text.resize(eof);
    return 0;
}

// The next line of text from *at, its LF (and a CR before it) cut off in
// place; nullptr at the end.
char *next_line(std::string &text, size_t *at)
{
    if (*at >= text.size()) return nullptr;
    char *line = &text[*at];
    size_t end = text.find('\n', *at);
    if (end == std::string::npos) end = text.size();
    *at = end + 1;
    if (end > 0 && &text[end - 1] >= line && text[end - 1] == '\r') text[end - 1] = '\0';
    if (end < text.size()) text[end] = '\0';
    return line;
}

} // namespace

int pkgdb_load_index(pkgdb *db, const char *path, int repository)
{
    // Read in large blocks and split here: the index is the largest text
    // a run reads, a character at a time through text mode would cost most
    // of a cold start.
    crt::FILE *f = crt::fopen(path, "rb");
    if (f == nullptr) {
        catalogue_printf(6, 3, "Error: Could not open the datafile at '%s'", path);
        crt::printf("\n");
        return -1;
    }
    std::string text;
    int rc = read_index_text(f, text);
    crt::fclose(f);
    if (rc == -2) catalogue_puts(6, 2, "Out of memory while loading package database!");
    if (rc != 0) return -1; // a read error: the caller reports the code
    size_t at = 0;
    char *line = next_line(text, &at);
    if (line == nullptr) {
        catalogue_puts(6, 0, "Error: invalid index file (bad header)! Repository skipped.");
        return -6;
    }
    char *p = line;
    if (strcmp(next_field(&p), index_header) != 0) {
        catalogue_puts(6, 0, "Error: invalid index file (bad header)! Repository skipped.");
        return -7;
    }
    while ((line = next_line(text, &at)) != nullptr) {
        if (line[0] == '\0' || line[0] == '\r') continue;
        index_line entry;
        if (pkgdb_parse_index_line(line, &entry) != 0) {
            catalogue_puts(6, 1, "Error: invalid index file! Repository skipped.");
            return -7;
        }
        char name[name_length + 1];
        copy_cut(name, sizeof name, entry.name);
        pkgdb_package *previous;
        pkgdb_package *pkg = pkgdb_find(db, name, &previous);
        if (pkg == nullptr) pkg = pkgdb_add_package(db, previous, name, entry.description);
        if (pkg == nullptr) {
            catalogue_puts(6, 2, "Error: Out of memory while loading package database!");
            return -1;
        }
        if (!pkgdb_add_version(pkg, repository, entry.version, entry.crc)) {
            catalogue_puts(6, 2, "Out of memory while loading package database!");
            return -1;
        }
    }
    return 0;
}
