// Member names against listed levels, and the entry names that may become
// files or directories of a target.
#include <gtest/gtest.h>

#include <string>

#include "zip_names.h"

namespace {

struct level_case {
    const char *name, *subdir;
    zip_level_kind kind;
    const char *component;
};

TEST(zip_names, a_name_falls_in_its_level)
{
    const level_case cases[] = {
        {"a.txt", "", zip_level_entry, "a.txt"},
        {"a/b/c.txt", "", zip_level_implied, "a"},
        {"a/b/c.txt", "a", zip_level_implied, "b"},
        {"a/b/c.txt", "A\\B", zip_level_entry, "c.txt"},
        {"A/x", "a", zip_level_entry, "x"},
        {"a", "a", zip_level_none, ""},    // the directory record itself, at its own level
        {"ab/x", "a", zip_level_none, ""}, // a longer component is another directory
        {"b/x", "a", zip_level_none, ""},
        {"/abs", "", zip_level_none, ""}, // no empty-named directory at the root
        {"../x", "", zip_level_none, ""}, // nor one named ".."
        {"a/../../x", "a", zip_level_none, ""},
        {"./x", "", zip_level_none, ""},
        {"a//b", "a", zip_level_none, ""},
        {"a\\..\\..\\x", "", zip_level_entry, "a\\..\\..\\x"}, // listed, refused when extracted
    };
    for (const level_case &c : cases) {
        const char *component = nullptr;
        size_t length = 0;
        EXPECT_EQ(zip_classify_name(c.name, c.subdir, component, length), c.kind) << c.name << " in " << c.subdir;
        if (c.kind != zip_level_none) {
            EXPECT_EQ(std::string(component, length), c.component) << c.name;
        }
    }
}

TEST(zip_names, only_plain_components_are_made)
{
    for (const char *safe : {"a.txt", "read me", "console", "com0", "lpt10", ".hidden", "...x", "x.."})
        EXPECT_FALSE(zip_component_unsafe(safe)) << safe;
    for (const char *unsafe : {"", ".", "..", "a\\b", "c:x", "C:", "a/b", "tab\there", "CON", "con.d", "nul.txt",
                               "Aux.c", "prn", "com1", "LPT9.x", "clock$"})
        EXPECT_TRUE(zip_component_unsafe(unsafe)) << unsafe;
}

TEST(zip_names, comparisons_fold_letters_and_separators)
{
    EXPECT_TRUE(zip_names_equal("DIR/File.TXT", "dir\\file.txt"));
    EXPECT_FALSE(zip_names_equal("dir/file.txt", "dir/file.tx"));
    EXPECT_FALSE(zip_names_equal("\xC4.txt", "\xE4.txt")); // only A-Z fold
    EXPECT_TRUE(zip_name_has_prefix("A/x", "a/", 2));
    EXPECT_FALSE(zip_name_has_prefix("a", "a/", 2));
}

} // namespace
