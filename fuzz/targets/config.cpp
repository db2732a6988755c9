// tarven.cfg: the reader, every directive and the final checks, on any text.
#include <cstdint>
#include <string>

#include "config.h"
#include "fuzz_check.h"
#include "fuzz_drive.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    config_settings cfg;
    int n = load_config_text(text, cfg);
    // A negative result means the text was refused, so the settings are checked only for accepted
    // ones.
    if (n >= 0) {
        FUZZ_CHECK(n == cfg.repository_count);
        FUZZ_CHECK(cfg.repositories.size() == size_t(n) && n <= max_repositories);
        // The emptiness test must come first, as back() on an empty string is undefined.
        for (const std::string &r : cfg.repositories) FUZZ_CHECK(!r.empty() && (r.back() == '\\' || r.back() == '/'));
        for (const custom_dir &d : cfg.dirs) FUZZ_CHECK(!d.path.empty() && d.path.back() == '\\');
        FUZZ_CHECK(cfg.proxy_port >= 1 && cfg.proxy_port <= 65535);
    }
    free_config(cfg);
    // Passed as a C string, so a zero byte in the input ends it early, while load_config_text gets
    // the full length.
    config_number(text.c_str());
    return 0;
}
