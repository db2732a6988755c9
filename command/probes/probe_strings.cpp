// Test probe: the shell's message routines on a chosen file.
//
//   probe_strings FILE show ID [ARG]     prints message ID (a number ARG
//                                        when it is all digits)
//   probe_strings FILE error ID [ARG]    the same to standard error
//   probe_strings FILE ask ID [ARG]      asks prompt ID, prints "answer N"
//   probe_strings FILE count             loads and prints "count N" (0: none)
//
// FILE is the DOS path of the file the strings are read from.
#include <cstdlib>
#include <cstring>
#include <string>

#include "messages.h"
#include "strings_resource.h"
#include "talmora/crt.h"
#include "talmora/machine.h"

static void with_arg(int argc, char **argv, void (*fn)(unsigned, const msg_arg *, size_t))
{
    unsigned id = unsigned(atoi(argv[3]));
    msg_arg arg{};
    size_t n = 0;
    if (argc > 4) {
        n = 1;
        arg = strspn(argv[4], "0123456789") == strlen(argv[4]) ? msg_arg_of(atol(argv[4])) : msg_arg_of(argv[4]);
    }
    fn(id, &arg, n);
}

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) < 0 || argc < 3) return 2;
    strings_location = argv[1];
    std::string what = argv[2];
    if (what == "count") {
        strings_load();
        crt::printf("count %u\n", strings_segment ? unsigned(strings_count) : 0u);
    } else if (argc >= 4 && what == "show") {
        with_arg(argc, argv,
                 [](unsigned id, const msg_arg *a, size_t n) { print_message_to(crt::c_stdout, id, a, n); });
    } else if (argc >= 4 && what == "error") {
        with_arg(argc, argv,
                 [](unsigned id, const msg_arg *a, size_t n) { print_message_to(crt::c_stderr, id, a, n); });
    } else if (argc >= 4 && what == "ask") {
        with_arg(argc, argv,
                 [](unsigned id, const msg_arg *a, size_t n) { crt::printf("answer %d\n", ask_user(id, a, n)); });
    } else {
        return 2;
    }
    crt::fflush(crt::c_stdout);
    strings_release();
    return 0;
}
