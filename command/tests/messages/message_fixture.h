// A scratch C: drive for the message tests, and shell files built on it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The host directory mapped to C: (made, and the machine started, once per
// process; removed when the process ends).
const std::string &scratch_root();

// Writes a host file below the scratch root.
void put_file(const std::string &name, const std::string &bytes);

// One resource of a chain: data, type, version.
struct test_resource {
    std::string data;
    uint16_t type, version;
};
// An image followed by the resources, each with its trailer.
std::string with_chain(const std::string &image, const std::vector<test_resource> &chain);

// A strings resource holding the texts (an empty optional-like "\x01" text
// means "no text": its length is 0).
std::string strings_resource_of(const std::vector<std::string> &texts);
extern const std::string no_text;

// Standard output and error of the code run inside, as the DOS handles saw them.
struct captured {
    std::string out, err;
};
captured capture(void (*fn)(void *), void *arg);
