// The resource chain behind the shell's executable, on host files: the walk
// the shell does, and the writing of the whole chain of a build.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct chain_item {
    uint16_t type = 0, version = 0;
    uint64_t offset = 0; // of the data in the file
    uint32_t length = 0;
};

// Walks from the end of the file as the shell does: while more than 16 bytes
// lie before the position, the 16 bytes before it must be a trailer with the
// magic whose length fits in front of it; otherwise the walk ends. Items come
// last resource first. end_of_image is where the walk stopped.
void chain_walk(const std::string &file, std::vector<chain_item> &items, uint64_t &end_of_image);

// The type 2 version 0 items: tag 1 = 01CEh, tag 2 = image size + 2, tag 6 = 0100h.
std::string chain_tags(uint64_t image_size);
// The type 1 version 0 module: answers every critical error with "fail".
std::string chain_fail_module();

// The whole chain for an image: type 2 v0, type 1 v0, type 1 v3, strings.
std::string chain_build(uint64_t image_size, const std::string &critical_module, const std::string &strings);

// Checks a file's chain as a build must leave it; returns the problems found
// (none: the chain is sound). With strings_out, the strings resource data.
std::vector<std::string> chain_check(const std::string &file, std::string *strings_out = nullptr);
