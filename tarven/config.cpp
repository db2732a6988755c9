// Configuration file: the reader, the directives and the checks at the end.
#include "config.h"

#include <cstring>
#include <new>

#include "catalogue.h"
#include "crc32.h"
#include "talmora/crt.h"
#include "text.h"

namespace {

// Longest directive name the reader accepts. HTTP_PROXYPORT and INSTALLSOURCES have 14 characters
// and fit; a new directive of 16 or more would end in warning 7.3 before its name is ever
// compared.
constexpr size_t max_token = 15;
// Longest value; the 1023rd character makes the reader drop the whole directive, not cut it short.
// Trailing blanks count, as they are stripped only at the line end.
constexpr size_t max_value = 1022;
constexpr size_t dir_buffer = 512; // an expanded DIR path, its final '\' and the NUL

// Where load_config puts what it reads; null members are not wanted.
struct config_target {
    // load_config_text fills this struct by position, so a new or moved member must be matched
    // there.
    std::vector<std::string> *repositories;
    int capacity;
    int32_t *maxcachetime;
    std::vector<custom_dir> *dirs;
    uint32_t *install_flags;
    std::string *proxy_host;
    int32_t *proxy_port;
};

void line_end() { crt::fputc('\n', crt::c_stdout); }

// For messages whose only argument is the line number: builtin must hold exactly one int
// conversion, and a translation is accepted only if its conversions match.
void warn_line(int number, const char *builtin, int line)
{
    catalogue_printf(7, number, builtin, line);
    line_end();
}

// The directive is then ignored, so the setting keeps its default or the value of an earlier line.
void warn_illegal(const char *what, int line)
{
    catalogue_printf(7, 10, "Warning: Ignored an illegal '%s' value at line #%d", what, line);
    line_end();
}

// free_config takes references, so an unwanted (null) list is replaced by an empty local one. Only
// the lists are emptied; numbers, flags and the proxy host keep what was read.
void free_target(config_target &t)
{
    std::vector<std::string> none_repos;
    std::vector<custom_dir> none_dirs;
    free_config(t.repositories ? *t.repositories : none_repos, t.dirs ? *t.dirs : none_dirs);
}

void add_repository(config_target &t, const std::string &value)
{
    // With no list or no room asked for, repositories are skipped silently; the warning below is
    // for a list that is really full.
    if (t.capacity <= 0 || !t.repositories) return;
    if (int(t.repositories->size()) >= t.capacity) {
        catalogue_printf(7, 6, "Dropped a repository: too many configured (max=%d)", t.capacity);
        line_end();
        return;
    }
    std::string repo = value;
    // load_repository appends "index.gz" directly to this text, so a separator must end it. back()
    // is valid because the parser never passes on an empty value.
    if (repo.back() != '/' && repo.back() != '\\') repo += is_local_path(repo) ? '\\' : '/';
    t.repositories->push_back(std::move(repo));
}

// Expands %VAR% references of a DIR path; 0, or -1 after printing 7.12 or 7.13.
int expand_dir_path(const char *path, int line, std::string &out)
{
    out.clear();
    for (const char *p = path; *p; p++) {
        if (*p != '%') {
            out += *p;
        } else {
            // With GAMES set to D:\GAMES, "%GAMES%\ACTION" becomes "D:\GAMES\ACTION". The inserted
            // value is not scanned again, so a '%' inside it stays as it is.
            const char *close = std::strchr(p + 1, '%');
            if (!close) break; // an unclosed reference drops the rest
            std::string name(p + 1, close - p - 1);
            const char *value = crt::getenv(name.c_str());
            if (!value) {
                catalogue_printf(7, 13, "Error: Found inexisting environnement variable '%s' at line #%d", name.c_str(),
                                 line);
                line_end();
                return -1;
            }
            out += value;
            // Leaves p on the closing '%'; the loop's p++ then steps past it, so it is not taken
            // for the start of another reference.
            p = close;
        }
        // Checked after each append, so out never passes 510 characters here without failing; the
        // 2 are the final '\' and the NUL. Doubled backslashes still count, since add_dir
        // collapses them only afterwards.
        if (out.size() + 2 > dir_buffer) {
            catalogue_printf(7, 12, "Error: DIR path too long at line #%d", line);
            line_end();
            return -1;
        }
    }
    return 0;
}

// A DIR line; 0, or -1 on a fatal error (the caller frees what was read).
int add_dir(config_target &t, const std::string &value, int line)
{
    std::string copy = value;
    char *words[2];
    // A line without two words is only a warning and the mapping is left out, whereas a bad
    // variable or an overlong path below ends the load.
    if (split_tokens(copy.data(), words, 2) != 2) {
        catalogue_printf(7, 11, "Warning: Invalid 'DIR' directive found at line #%d", line);
        line_end();
        return 0;
    }
    std::string path;
    if (expand_dir_path(words[1], line, path) < 0) return -1;
    slashes_to_backslashes(path);
    collapse_backslashes(path);
    if (path.empty() || path.back() != '\\') path += '\\';
    // Inserting at the front gives the reverse file order that check_config relies on to tell the
    // earlier of two lines.
    if (t.dirs) t.dirs->insert(t.dirs->begin(), custom_dir{words[0], path});
    return 0;
}

// Applies one directive; 0, or -1 on a fatal error.
int apply_directive(config_target &t, const std::string &token, const std::string &value, int line)
{
    // Directive names match in any case: "repo" and "REPO" are the same.
    auto is = [&](const char *word) { return equals_nocase(token, word); };
    if (is("REPO")) {
        add_repository(t, value);
    } else if (is("MAXCACHETIME")) {
        long long n = config_number(value.c_str());
        // The upper limit is one second short of 14 days (14 * 86400 = 1209600). 0 is legal and
        // turns the cache off.
        if (n < 0 || n > 1209599)
            warn_illegal("maxcachetime", line);
        else if (t.maxcachetime)
            *t.maxcachetime = int32_t(n);
    } else if (is("INSTALLSOURCES")) {
        long long n = config_number(value.c_str());
        // The flag has the opposite sense of the directive: 0 sets install_no_sources. 1 changes
        // nothing, so it does not undo an earlier 0.
        if (n == 0 && t.install_flags)
            *t.install_flags |= install_no_sources;
        else if (n != 0 && n != 1)
            warn_illegal("installsources", line);
    } else if (is("SKIPLINKS")) {
        long long n = config_number(value.c_str());
        // Here 1 sets the bit, and a later 0 does not clear it.
        if (n == 1 && t.install_flags)
            *t.install_flags |= install_no_links;
        else if (n != 0 && n != 1)
            warn_illegal("skiplinks", line);
    } else if (is("HTTP_PROXY")) {
        if (t.proxy_host) *t.proxy_host = value;
    } else if (is("HTTP_PROXYPORT")) {
        long long n = config_number(value.c_str());
        if (n < 1 || n > 65535)
            warn_illegal("http_proxyport", line);
        else if (t.proxy_port)
            *t.proxy_port = int32_t(n);
    } else if (is("DIR")) {
        return add_dir(t, value, line);
    } else {
        catalogue_printf(7, 8, "Warning: Unknown token '%s' at line #%d", token.c_str(), line);
        line_end();
    }
    return 0;
}

void out_of_memory(const char *where)
{
    catalogue_printf(2, 14, "Out of memory! (%s)", where);
    line_end();
}

// apply_directive, with a failed allocation reported as the fatal 2.14.
int apply_directive_checked(config_target &t, const std::string &token, const std::string &value, int line)
{
    try {
        return apply_directive(t, token, value, line);
    } catch (const std::bad_alloc &) {
        out_of_memory(equals_nocase(token, "DIR") ? "addnewdir" : "repolist malloc");
        return -1;
    }
}

// The whole file, parsed; 0, or -1 on a fatal error.
int parse_config(config_target &t, const std::string &data)
{
    // A normal line goes line_start, token_chars, gap, value_chars. Only the first run of blanks
    // separates token from value; later blanks stay in the value, which lets DIR carry two words.
    // comment and skip_line both discard up to the line end.
    enum { line_start, comment, token_chars, gap, value_chars, skip_line } state = line_start;
    std::string token, value;
    int line = 1;
    // Runs one step past the data: that extra step acts as a line end, so a last line without '\n'
    // is still applied.
    for (size_t i = 0; i <= data.size(); i++) {
        bool eof = i == data.size();
        char c = eof ? '\0' : data[i];
        // Makes CR LF files read like LF ones; a CR in mid-line is dropped too.
        if (c == '\r' && !eof) continue;
        bool eol = eof || c == '\n';
        switch (state) {
        case line_start:
            if (c == '#')
                state = comment;
            else if (!eol && c != ' ' && c != '\t') {
                token.assign(1, c);
                state = token_chars;
            }
            break;
        case comment:
        case skip_line:
            if (eol) state = line_start;
            break;
        case token_chars:
            if (eol) {
                warn_line(2, "Warning: token without value on line #%d", line);
                state = line_start;
            } else if (c == ' ' || c == '\t') {
                state = gap;
            } else if (token.size() == max_token) {
                warn_line(3, "Warning: Config file token overflow on line #%d", line);
                state = skip_line;
            } else {
                token += c;
            }
            break;
        case gap:
            if (eol) {
                warn_line(4, "Warning: token with empty value on line #%d", line);
                state = line_start;
            } else if (c != ' ' && c != '\t') {
                value.assign(1, c);
                state = value_chars;
            }
            break;
        case value_chars:
            if (eol) {
                // A value starts with a non-blank character, so stripping always stops before it
                // is empty and back() stays valid.
                if (value.back() == ' ' || value.back() == '\t') {
                    warn_line(5, "Warning: trailing white-space(s) after value on line #%d", line);
                    while (value.back() == ' ' || value.back() == '\t') value.pop_back();
                }
                if (apply_directive_checked(t, token, value, line) < 0) return -1;
                state = line_start;
            } else if (value.size() == max_value) {
                warn_line(9, "Warning: Config file value overflow on line #%d", line);
                state = skip_line;
            } else {
                value += c;
            }
            break;
        }
        // Counted after the switch, so messages raised at a line end carry the number of the line
        // just finished.
        if (c == '\n') line++;
    }
    return 0;
}

// The checks after the whole file; 0, or -1 after printing the error.
int check_config(const config_target &t)
{
    if (t.repositories) {
        // Compared with the final separator already added, so a path given once with and once
        // without it counts as listed twice. The comparison is exact, including case.
        const auto &r = *t.repositories;
        for (size_t i = 0; i < r.size(); i++)
            for (size_t j = 0; j < i; j++)
                if (r[i] == r[j]) {
                    catalogue_printf(7, 14, "Error: repository '%s' is listed twice!", r[i].c_str());
                    line_end();
                    return -1;
                }
    }
    if (!t.dirs) return 0;
    // For lines A, B, a the list is a, B, A: i = 0 meets j = 2, and the message names "A", the
    // spelling of the earlier line.
    const auto &d = *t.dirs;
    // The list runs in reverse file order: a higher index is an earlier line.
    for (size_t i = d.size(); i-- > 0;)
        for (size_t j = d.size(); --j > i;)
            if (equals_nocase(d[i].name, d[j].name)) {
                catalogue_printf(7, 0, "Error: custom dir '%s' is listed twice!", d[j].name.c_str());
                line_end();
                return -1;
            }
    static const char *const reserved[] = {"appinfo", "bin", "doc", "help", "nls", "packages"};
    for (const custom_dir &m : d) {
        const std::string &p = m.path;
        bool letter = !p.empty() && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
        // The length is tested first, so p[1] and p[2] exist when they are read. "C:\" is the
        // shortest path accepted; a relative "GAMES\" fails at the colon.
        if (p.size() < 3 || !letter || p[1] != ':' || (p[2] != '\\' && p[2] != '/')) {
            catalogue_printf(7, 15, "Error: custom dir '%s' is not a valid absolute path!", m.name.c_str());
            line_end();
            return -1;
        }
        for (const char *word : reserved)
            if (equals_nocase(m.name, word)) {
                catalogue_printf(7, 16, "Error: custom dir '%s' is a reserved name!", m.name.c_str());
                line_end();
                return -1;
            }
    }
    return 0;
}

int load_target(config_target &t, const std::string &data)
{
    if (parse_config(t, data) < 0) {
        free_target(t);
        return -1;
    }
    // The checks need the complete lists, so they run only after a full parse.
    if (check_config(t) < 0) return -1;
    return t.repositories ? int(t.repositories->size()) : 0;
}

} // namespace

long long config_number(const char *text) { return decimal_number(text); }

int load_config(const char *path, config_settings &cfg)
{
    cfg.repository_count = 0;
    crt::FILE *f = crt::fopen(path, "r");
    if (!f) {
        catalogue_printf(7, 1, "Error: Could not open config file '%s'!", path);
        line_end();
        return -1;
    }
    std::string data;
    bool failed = false;
    try {
        char block[1024];
        size_t got;
        while ((got = crt::fread(block, 1, sizeof block, f)) > 0) data.append(block, got);
        // The error state must be fetched before fclose, after which f may no longer be used.
        failed = crt::ferror(f) != 0;
    } catch (const std::bad_alloc &) {
        crt::fclose(f);
        out_of_memory("fbuff malloc");
        line_end();
        return -1;
    }
    crt::fclose(f);
    if (failed) {
        // What follows the failed read would be lost: a DIR mapping missing
        // sends a package to the wrong directory.
        catalogue_printf(7, 17, "Error: Could not read config file '%s'!", path);
        line_end();
        return -1;
    }
    return load_config_text(data, cfg);
}

int load_config_text(const std::string &text, config_settings &cfg)
{
    // Taken over the raw text, comments and line ends included, so any edit of the file gives the
    // cache a new key, barring a CRC collision.
    cfg.crc32 = crc32_finish(crc32_update(crc32_init(), text.data(), text.size()));
    // Directives write straight into cfg, so settings the file does not mention keep the values
    // cfg came with.
    config_target t{&cfg.repositories,  max_repositories, &cfg.maxcachetime, &cfg.dirs,
                    &cfg.install_flags, &cfg.proxy_host,  &cfg.proxy_port};
    int n = load_target(t, text);
    cfg.repository_count = n < 0 ? 0 : n;
    return n;
}

void free_config(std::vector<std::string> &repositories, std::vector<custom_dir> &dirs)
{
    repositories.clear();
    dirs.clear();
}

void free_config(config_settings &cfg)
{
    free_config(cfg.repositories, cfg.dirs);
    cfg.repository_count = 0;
}
