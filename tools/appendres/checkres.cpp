// checkres: walks the resource chain of a shell executable as the shell does
// and reports what a build must have left there.
//
//   checkres executable [--strings-out file]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "chain.h"
#include "host_files.h"

int main(int argc, char **argv)
{
    std::string exe, strings_out;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--strings-out") && i + 1 < argc)
            strings_out = argv[++i];
        else if (exe.empty() && argv[i][0] != '-')
            exe = argv[i];
        else
            exe.clear(), i = argc;
    }
    if (exe.empty()) {
        fprintf(stderr, "usage: checkres executable [--strings-out file]\n");
        return 2;
    }
    std::string file, strings;
    if (!read_host_file(exe, file)) {
        fprintf(stderr, "checkres: %s cannot be read\n", exe.c_str());
        return 1;
    }
    std::vector<chain_item> items;
    uint64_t image = 0;
    chain_walk(file, items, image);
    printf("%s: image of %llu bytes\n", exe.c_str(), (unsigned long long)image);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        printf("  type %u version %u: %u bytes at %llu\n", it->type, it->version, it->length,
               (unsigned long long)it->offset);
    std::vector<std::string> problems = chain_check(file, &strings);
    for (const std::string &p : problems) fprintf(stderr, "checkres: %s\n", p.c_str());
    if (!strings_out.empty()) {
        std::ofstream out(strings_out, std::ios::binary | std::ios::trunc);
        out.write(strings.data(), std::streamsize(strings.size()));
    }
    return problems.empty() ? 0 : 1;
}
