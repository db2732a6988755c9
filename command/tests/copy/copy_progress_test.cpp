// When COPY's progress line is due: after fifteen seconds of copying, then
// about once a second, on a console only, across midnight too.
#include <gtest/gtest.h>

#include "copy.h"

namespace {

TEST(copy_progress, due_after_fifteen_seconds_on_a_console_only)
{
    struct step {
        uint32_t now;
        bool device, due;
    };
    struct {
        const char *name;
        uint32_t start;
        std::vector<step> steps;
    } cases[] = {
        {"console",
         1000,
         {{1100, true, false},
          {1270, true, false},
          {1271, true, true},
          {1280, true, false},
          {1289, true, false},
          {1290, true, true},
          {1400, true, true}}},
        {"redirected", 1000, {{1271, false, false}, {5000, false, false}, {9000, false, false}}},
        {"across midnight", 0x1800A0, {{0x10, true, false}, {0x150, true, true}}},
    };
    for (const auto &c : cases) {
        copy_progress p;
        p.start = c.start;
        for (const step &s : c.steps) EXPECT_EQ(p.due(s.now, s.device), s.due) << c.name << " at " << s.now;
    }
}

} // namespace
