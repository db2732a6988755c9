// A message catalogue file: loading, unescaping, and printing each message
// through its translation with the built-in text's arguments.
#include <cstdint>
#include <cstdio>
#include <string>

#include "catalogue.h"
#include "fuzz_check.h"
#include "fuzz_drive.h"

namespace {

std::string path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    path = fuzz::put_file("tarven.en", data, size);
    // The process handles many inputs, so the reset comes before each load to keep one input's
    // messages out of the next.
    catalogue_reset();
    FUZZ_CHECK(catalogue_load_file(path.c_str()) == 1);

    // Built-in texts of the kinds the program prints, each with its arguments.
    char out[512];
    // The returned text is used directly as a format, so its conversions must fit the arguments
    // whatever the file says. Long results are cut to 511 characters.
    std::snprintf(out, sizeof out, catalogue_get_format(1, 0, "%s"), "tarven");
    std::snprintf(out, sizeof out, catalogue_get_format(1, 1, "line #%d"), 12);
    std::snprintf(out, sizeof out, catalogue_get_format(1, 2, "%s: %ld bytes"), "x.zip", 99L);
    std::snprintf(out, sizeof out, catalogue_get_format(1, 3, "%s %s %d"), "a", "b", 3);
    std::snprintf(out, sizeof out, catalogue_get_format(11, 0, "%s %ld"), "index.gz", 123456L);
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
    // No argument follows, so a translation with a conversion such as %s would read one that isn't
    // there.
    std::snprintf(out, sizeof out, catalogue_get_format(1, 4, "no conversion"));
#pragma clang diagnostic pop
    for (int set = 1; set <= 11; set++)
        for (int number = 0; number < 30; number++) catalogue_get(set, number, "builtin");

    // Unescaping works in place, so it gets a writable copy.
    std::string copy(reinterpret_cast<const char *>(data), size);
    catalogue_unescape(copy.data());
    size_t cut = copy.find('\n');
    if (cut != std::string::npos) {
        // Splits the text into two C strings at the first newline: "%s", newline, "%d" compares
        // "%s" with "%d". If the newline comes last, the second string is empty.
        copy[cut] = '\0';
        bool forward = formats_compatible(copy.c_str(), copy.c_str() + cut + 1);
        bool backward = formats_compatible(copy.c_str() + cut + 1, copy.c_str());
        FUZZ_CHECK(forward == backward);
    }
    return 0;
}
