// From a parsed message file to what a language build carries: the strings
// resource (type 0 version 3), the critical-error module (type 1 version 3)
// and the C++ source of the built-in texts.
#pragma once
#include <string>
#include <vector>

#include "message_file.h"

constexpr unsigned required_message_count = 254; // ids 0-253 in every build

// The checks a build must pass against the English master: every id 0-253
// present, no id the master lacks, prompts where the master has prompts,
// the same printf conversions as the master's text, prompt keys that fit
// their byte, every critical text present. Returns the number of errors.
int strings_check(const message_file &build, const message_file &master, std::vector<std::string> &errors);

// The strings resource data (without trailer). Empty with an error when the
// texts do not fit into the 64 KiB resource.
std::string strings_resource(const message_file &build, std::vector<std::string> &errors);

// The critical-error module: the fail-only head, then the count byte and the
// NUL-terminated texts (the key set as count, keys and answers).
std::string critical_module(const message_file &build);

// C++ source of the built-in texts for command/messages/builtin_texts.h.
std::string builtin_source(const message_file &build, const message_file &master);
