// version_parse and version_compare on any two texts (split at the first NUL).
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string in(reinterpret_cast<const char *>(data), size);
    size_t cut = in.find('\0');
    std::string a = in.substr(0, cut);
    std::string b = cut == std::string::npos ? std::string() : in.substr(cut + 1);
    b = b.substr(0, b.find('\0'));
    int32_t fa[8], fb[8];
    int pa = version_parse(a.c_str(), fa);
    int pb = version_parse(b.c_str(), fb);
    int ab = version_compare(a.c_str(), b.c_str());
    int ba = version_compare(b.c_str(), a.c_str());
    FUZZ_CHECK(ab >= -1 && ab <= 1);
    if (pa == 0 && pb == 0) {
        // An order: never newer both ways, and a text is never newer than itself.
        FUZZ_CHECK(!(ab == 1 && ba == 1));
        FUZZ_CHECK(version_compare(a.c_str(), a.c_str()) == 0);
        if (std::memcmp(fa, fb, sizeof fa) != 0) FUZZ_CHECK(ab + ba == 1);
    }
    return 0;
}
