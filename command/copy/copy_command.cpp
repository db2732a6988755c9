// COPY's command line: COPYCMD's switches, then the words of the line into
// groups of '+'-joined names with their /A and /B modes, the destination,
// and the groups copied in order.
#include "arguments.h"
#include "command_table.h"
#include "copy.h"
#include "environment.h"
#include "file_services.h"
#include "full_paths.h"
#include "message_errors.h"
#include "messages.h"
#include "shell.h"

copy_state copy_now;

uint16_t copy_flags_now() { return uint16_t((copy_now.ascii ? copy_ascii : 0) | (copy_now.binary ? copy_binary : 0)); }

namespace {

// /Y and /V anywhere; /A and /B stay in the words for their positions.
int copy_switch(const char *name, char letter, int mode, const char *value, void *)
{
    switch (letter) {
    case 'Y': return set_bool_option(name, mode, value, copy_now.overwrite, true);
    case 'V': return set_bool_option(name, mode, value, copy_now.verify, true);
    case 'A':
    case 'B': return switch_not_mine;
    default: report_invalid_switch(name); return switch_error;
    }
}

// /A or /B: the flag set or toggled, the other one cleared when it is set.
int copy_mode_switch(const char *name, char letter, int mode, const char *value, void *)
{
    int &flag = letter == 'A' ? copy_now.ascii : copy_now.binary;
    int &other = letter == 'A' ? copy_now.binary : copy_now.ascii;
    if (letter != 'A' && letter != 'B') {
        report_invalid_switch(name);
        return switch_error;
    }
    int r = set_bool_option(name, mode, value, flag, true);
    if (r == switch_done && flag) other = 0;
    return r;
}

bool is_switch_word(const std::string &w) { return !w.empty() && w[0] == switch_char(); }

struct source_lists {
    std::vector<copy_source_group> groups;
    copy_source *last_added = nullptr;
    bool pending_plus = false;
};

// Splits text at '+'; pieces join the current group after a '+', else the
// first starts a group. 0, or 1 after message 63.
int copy_parse_sources(source_lists &lists, const std::string &text)
{
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at <= text.size()) {
        size_t plus = text.find('+', at);
        if (plus == std::string::npos) plus = text.size();
        if (plus > at) pieces.push_back(text.substr(at, plus - at));
        at = plus + 1;
    }
    if (pieces.empty()) return 0;
    if (lists.pending_plus) {
        lists.pending_plus = false;
        if (lists.groups.empty()) {
            show_error(63);
            return 1;
        }
    } else {
        lists.groups.emplace_back();
    }
    for (const std::string &piece : pieces) {
        lists.groups.back().push_back(copy_source{copy_flags_now(), piece});
        lists.last_added = &lists.groups.back().back();
    }
    return 0;
}

bool ends_in_separator(const std::string &n) { return !n.empty() && (n.back() == '\\' || n.back() == '/'); }

// A directory (or a name ending in a separator) stands for its files; a
// name ending in ':' must be a device. 0, or 1 after message 10.
int complete_name(std::string &name)
{
    if (ends_in_separator(name)) {
        name += "*.*";
        return 0;
    }
    if (path_attributes(short_name(name)) & path_is_dir) {
        name += name.back() == ':' ? "*.*" : "\\*.*";
        return 0;
    }
    if (!name.empty() && name.back() == ':' && !is_device_name(name)) {
        show_error(10, name);
        return 1;
    }
    return 0;
}

} // namespace

int builtin_copy(const char *arguments)
{
    copy_now = copy_state{};
    std::vector<std::string> words;
    std::string defaults;
    if (env_get("COPYCMD", defaults)) {
        if (split_arguments(defaults.c_str(), copy_switch, nullptr, words) != switch_done) return status_usage;
        // /A and /B mean nothing in COPYCMD; its other words are dropped too.
        copy_now.ascii = copy_now.binary = 0;
    }
    words.clear();
    if (split_arguments(arguments, copy_switch, nullptr, words) != switch_done) return status_usage;

    // Switch words behind the last name set the starting state, the last first.
    size_t names_end = words.size();
    while (names_end > 0 && is_switch_word(words[names_end - 1])) --names_end;
    for (size_t i = words.size(); i > names_end; --i)
        if (parse_switch(copy_mode_switch, nullptr, words[i - 1].c_str()) != switch_done) return status_usage;

    source_lists lists;
    for (size_t i = 0; i < names_end; ++i) {
        std::string w = words[i];
        if (is_switch_word(w)) {
            if (parse_switch(copy_mode_switch, nullptr, w.c_str()) != switch_done) return status_usage;
            if (lists.last_added) lists.last_added->flags = copy_flags_now();
            continue;
        }
        if (w[0] == '+') {
            lists.pending_plus = true;
            w.erase(0, w.find_first_not_of('+')); // all of it when it is only '+'
            if (w.empty()) continue;
        }
        if (copy_parse_sources(lists, w)) return status_usage;
    }
    if (lists.pending_plus) {
        show_error(64);
        return status_usage;
    }
    if (lists.groups.empty()) {
        show_error(65);
        return status_usage;
    }
    for (copy_source_group &g : lists.groups)
        for (copy_source &s : g)
            if (complete_name(s.name)) return status_done;

    std::string destination = ".\\*.*";
    if (lists.groups.size() > 1) {
        if (lists.groups.back().size() > 1) {
            show_error(238);
            return status_done;
        }
        destination = lists.groups.back().front().name;
        lists.groups.pop_back();
    }
    for (const copy_source_group &g : lists.groups)
        if (!copy_group(g, destination)) break;
    return status_done;
}
