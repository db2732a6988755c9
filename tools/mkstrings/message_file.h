// A message file: the texts of one language build of the shell, in UTF-8,
// converted to the build's code page as they are read. The format is
// described in command/strings/README.md.
#pragma once
#include <string>
#include <vector>

struct message_entry {
    bool present = false;
    bool prompt = false;
    std::string keys;    // prompt keys, in the code page
    std::string answers; // one answer byte per key
    std::string text;    // the text (a prompt's question), in the code page
    int line = 0;        // where the entry starts, for diagnostics
};

constexpr unsigned critical_text_count = 37;
constexpr unsigned critical_key_set = 14; // the critical text that is a key set

struct message_file {
    std::string name;
    int codepage = 0;
    std::vector<message_entry> messages;                      // by id
    std::vector<message_entry> critical{critical_text_count}; // the critical-error dialog's texts
    message_entry terminating;                                // "Terminating now.\n"
};

// Parses source into out. Returns the number of errors; each is appended to
// errors as "name:line: text".
int message_file_parse(const std::string &source, const std::string &name, message_file &out,
                       std::vector<std::string> &errors);
