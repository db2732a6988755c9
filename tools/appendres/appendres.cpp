// appendres: writes the resource chain of a language build behind the linked
// shell executable. Run as the last step of the build: anything that
// rewrites the executable afterwards (strip) would drop the chain.
//
//   appendres --strings strings.res --critical critical.res executable
//
// A chain already behind the image (an earlier run) is replaced, so running
// it twice gives the same file.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chain.h"
#include "host_files.h"

int main(int argc, char **argv)
{
    std::string strings_path, critical_path, exe;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--strings") && i + 1 < argc)
            strings_path = argv[++i];
        else if (!strcmp(argv[i], "--critical") && i + 1 < argc)
            critical_path = argv[++i];
        else if (argv[i][0] != '-' && exe.empty())
            exe = argv[i];
        else
            exe.clear(), strings_path.clear();
    }
    if (exe.empty() || strings_path.empty() || critical_path.empty()) {
        fprintf(stderr, "usage: appendres --strings strings.res --critical critical.res executable\n");
        return 2;
    }
    std::string image, strings, critical;
    for (auto [path, to] : {std::pair{&exe, &image}, {&strings_path, &strings}, {&critical_path, &critical}})
        if (!read_host_file(*path, *to)) {
            fprintf(stderr, "appendres: %s cannot be read\n", path->c_str());
            return 1;
        }
    std::vector<chain_item> old;
    uint64_t end = image.size();
    chain_walk(image, old, end);
    image.resize(end);
    std::string out = image + chain_build(image.size(), critical, strings);

    struct stat st;
    mode_t mode = stat(exe.c_str(), &st) == 0 ? st.st_mode & 07777 : 0755;
    if (!replace_host_file(exe, out, int(mode))) {
        fprintf(stderr, "appendres: %s cannot be replaced\n", exe.c_str());
        return 1;
    }
    return 0;
}
