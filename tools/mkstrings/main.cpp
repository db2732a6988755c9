// mkstrings: compiles a shell message file into the strings resource, the
// critical-error module and the built-in texts of that language build.
//
//   mkstrings [--master en.msg] [--strings F] [--critical F] [--builtin F.cpp] file.msg
//
// The master (the English file; the file itself when not given) decides
// which ids are prompts and which arguments each text takes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_files.h"
#include "message_file.h"
#include "strings_build.h"

// Parses the message file and its reference, checks one against the other, builds the outputs in
// memory and only then writes them. Every step adds to one error list, and each later step runs
// only while that list is empty. The exit status is 0 on success, 1 for faulty messages or a
// failed read or write, and 2 for a bad command line.
static int load(const std::string &path, message_file &f, std::vector<std::string> &errors)
{
    std::string source;
    if (!read_host_file(path, source)) {
        errors.push_back(path + ": cannot be read");
        return 1;
    }
    return message_file_parse(source, path, f, errors);
}

int main(int argc, char **argv)
{
    std::string master_path, strings_out, critical_out, builtin_out, input;
    for (int i = 1; i < argc; i++) {
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option or input file.
        auto value = [&](std::string &to) {
            if (i + 1 >= argc) return false;
            to = argv[++i];
            return true;
        };
        bool ok = true;
        if (!strcmp(argv[i], "--master"))
            ok = value(master_path);
        else if (!strcmp(argv[i], "--strings"))
            ok = value(strings_out);
        else if (!strcmp(argv[i], "--critical"))
            ok = value(critical_out);
        else if (!strcmp(argv[i], "--builtin"))
            ok = value(builtin_out);
        else if (argv[i][0] == '-' || !input.empty())
            ok = false;
        else
            input = argv[i];
        if (!ok) {
            fprintf(stderr,
                    "usage: mkstrings [--master en.msg] [--strings out] [--critical out] "
                    "[--builtin out.cpp] file.msg\n");
            return 2;
        }
    }
    if (input.empty()) {
        fprintf(stderr, "mkstrings: no message file given\n");
        return 2;
    }
    std::vector<std::string> errors;
    message_file build, master;
    load(input, build, errors);
    if (!master_path.empty() && master_path != input) load(master_path, master, errors);
    // Without a separate master the file is its own reference and is parsed once.
    const message_file &ref = master_path.empty() || master_path == input ? build : master;
    // A failed parse can leave entries missing or cut short, which would only add misleading
    // errors here.
    if (errors.empty()) strings_check(build, ref, errors);
    std::string strings;
    // This step can fail as well, when the resource would exceed 65535 bytes, so the list is
    // tested again below.
    if (errors.empty()) strings = strings_resource(build, errors);
    if (!errors.empty()) {
        for (const std::string &e : errors) fprintf(stderr, "%s\n", e.c_str());
        fprintf(stderr, "mkstrings: %zu error(s); nothing written\n", errors.size());
        return 1;
    }
    struct {
        const std::string &path;
        std::string data;
    } outputs[] = {
        {strings_out, strings},
        {critical_out, critical_module(build)},
        {builtin_out, builtin_source(build, ref)},
    };
    // An output whose option was not given has an empty path and is skipped.
    for (auto &o : outputs)
        if (!o.path.empty() && !replace_host_file(o.path, o.data)) {
            fprintf(stderr, "mkstrings: %s cannot be written\n", o.path.c_str());
            return 1;
        }
    return 0;
}
