// The front end's reading of install arguments.
#include <gtest/gtest.h>

#include "frontend.h"

namespace {

// A name counts as a zip when it ends in .zip in any letter case with something before the dot.
// The package name is the last path part without that ending, its case and inner dots kept.
TEST(frontend, local_zip_arguments)
{
    static const struct {
        const char *arg;
        bool zip;
        const char *package;
    } cases[] = {
        {"C:\\PKGS\\FOO.ZIP", true, "FOO"},
        {"C:\\DL\\FOO.BAR.ZIP", true, "FOO.BAR"},
        {"c:/dl/foo.Zip", true, "foo"},
        {"a.zip", true, "a"},
        {"zip", false, ""},
        {".zip", false, ""},
        {"foo", false, ""},
        {"foo.zipx", false, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(is_local_zip(c.arg), c.zip) << c.arg;
        if (c.zip) {
            EXPECT_EQ(local_zip_package_name(c.arg), c.package) << c.arg;
        }
    }
}

} // namespace
