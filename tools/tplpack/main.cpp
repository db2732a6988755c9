// tplpack: packs a dialog template's text source into the bytes the
// commander loads, as generated C++ (the writable bytes and the record)
// and a header (the record and the items' indexes).
//
//   tplpack SOURCE.tpl [--cpp OUT.cpp] [--header OUT.h] [--dump OUT.txt]
//
// A source with any fault stops the build with the faults listed, and
// nothing is written.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_files.h"
#include "template_pack.h"

int main(int argc, char **argv)
{
    std::string source_path, cpp_out, header_out, dump_out;
    for (int i = 1; i < argc; i++) {
        std::string *to = !std::strcmp(argv[i], "--cpp") ? &cpp_out
            : !std::strcmp(argv[i], "--header")          ? &header_out
            : !std::strcmp(argv[i], "--dump")            ? &dump_out
                                                         : nullptr;
        if (to && i + 1 < argc)
            *to = argv[++i];
        else if (!to && source_path.empty() && argv[i][0] != '-')
            source_path = argv[i];
        else {
            std::fprintf(stderr, "usage: tplpack SOURCE.tpl [--cpp OUT.cpp] [--header OUT.h] [--dump OUT.txt]\n");
            return 2;
        }
    }
    if (source_path.empty()) {
        std::fprintf(stderr, "usage: tplpack SOURCE.tpl [--cpp OUT.cpp] [--header OUT.h] [--dump OUT.txt]\n");
        return 2;
    }
    std::string text;
    if (!read_host_file(source_path, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", source_path.c_str());
        return 1;
    }
    template_source t;
    std::vector<std::string> errors;
    parse_template(text, source_path, t, errors);
    // The file is named for its template, so each generated name has one source.
    std::string stem = source_path.substr(source_path.find_last_of('/') + 1);
    stem = stem.substr(0, stem.rfind(".tpl"));
    if (errors.empty() && stem != t.name)
        errors.push_back(source_path + ": the template's name (" + t.name + ") is not the file's (" + stem + ")");
    if (errors.empty() && template_memory(t) > 0xFFFF) errors.push_back(source_path + ": the block exceeds 64 KiB");
    for (const std::string &e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) return 1;

    const std::vector<uint8_t> bytes = pack_template(t);
    const std::string name = source_path.substr(source_path.find_last_of('/') + 1);
    if ((!cpp_out.empty() && !replace_host_file(cpp_out, template_cpp(t, bytes, name)))
        || (!header_out.empty() && !replace_host_file(header_out, template_header(t)))
        || (!dump_out.empty() && !replace_host_file(dump_out, template_dump(t)))) {
        std::fprintf(stderr, "%s: the output cannot be written\n", source_path.c_str());
        return 1;
    }
    return 0;
}
