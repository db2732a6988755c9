// Linked into every program of a sanitizer build configured with
// TALMORA_SANITIZE_LOG: reports go to DIR/report.PID. The end-to-end tests
// start the programs under a bare environment, where ASAN_OPTIONS and
// UBSAN_OPTIONS do not reach them, and a test that expects a program to fail
// would not tell a sanitizer report from a refusal. Options given in the
// environment still apply on top of these.
//
// The runtimes share one log path under clang. GCC keeps the
// undefined-behaviour runtime in a library of its own, whose reports stay on
// standard error (the program still stops on them).

#define TALMORA_SANITIZE_LOG_PATH "log_path=" TALMORA_SANITIZE_LOG "/report"

extern "C" const char *__asan_default_options() { return "detect_leaks=1:" TALMORA_SANITIZE_LOG_PATH; }

extern "C" const char *__lsan_default_options() { return TALMORA_SANITIZE_LOG_PATH; }

extern "C" const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:" TALMORA_SANITIZE_LOG_PATH;
}
