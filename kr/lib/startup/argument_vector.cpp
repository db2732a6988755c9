// The argument vector from the exact command tail.
#include <cstring>

#include "startup.h"

namespace {
constexpr size_t path_limit = 127;
}

bool build_argument_vector(const char *path, size_t path_room, const uint8_t *tail, size_t length,
                           std::vector<std::string> &args)
{
    args.clear();
    const void *nul = std::memchr(path, 0, path_room < path_limit ? path_room : path_limit);
    if (!nul) return false;
    args.emplace_back(path, static_cast<const char *>(nul) - path);
    size_t i = 0, stored = 0;
    auto at_end = [&] { return i >= length || tail[i] == '\r' || tail[i] == 0; };
    while (!at_end()) {
        if (tail[i] == ' ' || tail[i] == '\t') {
            i++;
            continue;
        }
        std::string arg;
        if (tail[i] == '"') {
            // A quoted argument ends at its closing quote, whatever follows.
            i++;
            while (!at_end() && tail[i] != '"') arg += char(tail[i++]);
            if (!at_end()) i++;
        } else {
            bool quoted = false;
            while (!at_end() && (quoted || tail[i] != ' ')) {
                if (tail[i] == '"') quoted = !quoted;
                arg += char(tail[i++]);
            }
        }
        // The characters and the terminating zeros together stay within the tail's length.
        if (stored + arg.size() + 1 > length) arg.resize(stored < length ? length - stored - 1 : 0);
        stored += arg.size() + 1;
        args.push_back(arg);
        if (stored >= length) break;
    }
    return true;
}
