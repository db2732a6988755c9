// The internal command table: name, what may follow the name, handler and
// help message. Its order is the order of the "?" listing.
#pragma once
#include <cstdint>
#include <string>

using command_handler = int (*)(const char *arguments);

enum command_flags : uint16_t {
    follow_delimited = 0, // end of line, '/', a blank, control character or ",;="
    follow_anything = 1,
    follow_path = 2, // also '\', '.' or ':' right behind the name
};

struct command_entry {
    const char *name; // upper case; nullptr ends the table
    uint16_t flags;
    command_handler handler;
    uint16_t help_id;
};

extern const command_entry command_table[];

// The entry named exactly word (upper case), or nullptr.
const command_entry *find_command(const std::string &word);

// Handlers built so far; the others answer builtin_not_built.
int builtin_echo(const char *arguments);
int builtin_rem(const char *arguments);
int builtin_exit(const char *arguments);
int builtin_ver(const char *arguments);
int builtin_cls(const char *arguments);
int builtin_list_commands(const char *arguments);
int builtin_date(const char *arguments);
int builtin_time(const char *arguments);
int builtin_copy(const char *arguments);
// Message 71: the command is in the table but not built yet.
int builtin_not_built(const char *arguments);
