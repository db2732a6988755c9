// TRUENAME and WHICH: what a name stands for.
#include "arguments.h"
#include "file_commands.h"
#include "program_exec.h"
#include "path_reports.h"
#include "shell.h"
#include "talmora/crt.h"

// TRUENAME takes its whole argument text as one path, with "." for an empty one, while WHICH
// splits its text into words and looks up each.
int builtin_truename(const char *arguments)
{
    std::string path(*arguments ? arguments : ".");
    std::string name = true_name_or_report(path);
    if (name.empty()) return status_failed;
    crt::printf("%s\n", name.c_str());
    return status_done;
}

int builtin_which(const char *arguments)
{
    std::vector<std::string> words;
    if (split_arguments(arguments, nullptr, nullptr, words) != switch_done) return status_usage;
    for (const std::string &word : words) {
        std::string found = search_path(word);
        // A word that is not found is printed alone, without a tab, and the command still
        // succeeds.
        if (found.empty())
            crt::printf("%s\n", word.c_str());
        else
            crt::printf("%s\t%s\n", word.c_str(), found.c_str());
    }
    return status_done;
}
