// A check that stops the fuzz run with the reason when a contract is broken.
#pragma once
#include <cstdio>
#include <cstdlib>

// The do/while makes the macro a single statement, so it fits an unbraced if. The condition is
// evaluated exactly once and doesn't depend on NDEBUG, so callers can put calls that must happen
// inside it, such as stream_open.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                              \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
