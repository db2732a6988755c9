// Catalogue: escape decoding, search order, format checking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "catalogue_search.h"
#include "db_scratch.h"

namespace {

// Checks how catalogue texts are decoded, where catalogue files are looked for, and when a
// translated format may replace the built-in one. The opened catalogue is state shared by the
// whole process, so each test that reads texts from it begins with catalogue_reset, and those that
// load a file also end with it.
TEST(catalogue, unescape)
{
    static const struct {
        const char *in;
        std::string out;
    } cases[] = {
        {"a\\tb", "a\tb"},  {"\\a\\b\\f\\n\\r\\v", "\a\b\f\n\r\v"},
        {"x\\\\y", "x\\y"}, {"\\x41\\x6a", "Aj"},
        {"\\x4g", "x4g"},                     // one hex digit: the letter x, both characters kept
        {"\\x", "x"},       {"\\101B", "AB"}, // three octal digits, then the next character
        {"\\12x", "12x"},                     // two octal digits are no escape
        {"\\777", "\xFF"},                    // the low eight bits
        {"\\q", "q"},       {"end\\", "end"}, // a final backslash ends the text
        {"", ""},
    };
    for (const auto &c : cases) {
        std::string s = c.in;
        // Decoding works in the string's own buffer, and s keeps its old size. Reading back
        // through c_str() stops at the new terminator: the four characters of a\tb become three.
        catalogue_unescape(s.data());
        EXPECT_EQ(std::string(s.c_str()), c.out) << c.in;
    }
}

TEST(catalogue, search_order)
{
    using list = std::vector<std::string>;
    // Each directory is used up before the next one. Within it the language subdirectory comes
    // first, then the full language as extension, then the part before the hyphen (de-AT gives
    // de). A plain de has no third form, and neither has fr_FR with its underscore.
    EXPECT_EQ(catalogue_candidates("TARVEN", "de-AT", "C:\\A;C:\\B"),
              (list{"C:\\A\\de-AT\\TARVEN", "C:\\A\\TARVEN.de-AT", "C:\\A\\TARVEN.de", "C:\\B\\de-AT\\TARVEN",
                    "C:\\B\\TARVEN.de-AT", "C:\\B\\TARVEN.de"}));
    EXPECT_EQ(catalogue_candidates("TARVEN", "de", "C:\\NLS"), (list{"C:\\NLS\\de\\TARVEN", "C:\\NLS\\TARVEN.de"}));
    // An empty element is an empty prefix.
    EXPECT_EQ(catalogue_candidates("TARVEN", "fr_FR", ";D:"),
              (list{"\\fr_FR\\TARVEN", "\\TARVEN.fr_FR", "D:\\fr_FR\\TARVEN", "D:\\TARVEN.fr_FR"}));
}

TEST(catalogue, formats_compatible)
{
    // A candidate passes when it takes the same arguments in the same order. A width or %% changes
    // nothing, and %x or %u may stand for %d, but %d for %ld is refused because the argument sizes
    // can differ.
    static const struct {
        const char *builtin;
        const char *candidate;
        bool ok;
    } cases[] = {
        {"Loading %s...", "Lade %s...", true},
        {"Loading %s...", "Lade...", false},
        {"Loading %s...", "Lade %s %s...", false},
        {"Loading %s...", "Lade %d...", false},
        {"line #%d", "Zeile %5d (%%)", true},
        {"%d package(s) checked, %d updated", "%x / %u", true},
        {"Downloading %s... %ld bytes", "Lade %s... %d Bytes", false},
        {"Downloading %s... %ld bytes", "Lade %s... %ld Bytes", true},
        {"Downloading %s... %ld bytes", "Lade %s... %l", false}, // cut inside a conversion
        {"%s", "%n%s", false},
        {"%s", "%1$s", false},
        {"x 100%%", "y 100%%", true},
        {"%s", "%*s", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formats_compatible(c.builtin, c.candidate), c.ok) << c.builtin << " / " << c.candidate;
}

TEST(catalogue, built_in_text_without_catalogue)
{
    catalogue_reset();
    const char *builtin = "No package matched the search.";
    // Both sides are pointers, so this demands the caller's own string back, not an equal copy.
    EXPECT_EQ(catalogue_get(5, 0, builtin), builtin);
    EXPECT_EQ(catalogue_get_format(3, 1, "No package '%s' found in online repositories."),
              std::string("No package '%s' found in online repositories."));
}

} // namespace

namespace {

TEST(catalogue, file_given_by_path_and_second_open)
{
    catalogue_reset();
    db_scratch dir;
    // The blanks around the first text must survive, and the second 3.4 line must not replace it.
    std::string path = dir.put("TARVEN.fr", "3.4:  Votre choix :  \n3.4 :unused\n5.0:Aucun paquet.");
    std::string out = console_of([&] { EXPECT_EQ(catalogue_open(path.c_str()), 1); });
    EXPECT_EQ(out, "found \\\n");
    EXPECT_STREQ(catalogue_get(3, 4, "Your choice:"), "  Votre choix :  ");
    EXPECT_STREQ(catalogue_get(5, 0, "No package matched the search."), "Aucun paquet.");

    out = console_of([&] { EXPECT_EQ(catalogue_open("TARVEN"), -1); });
    EXPECT_EQ(out, "cat already open\n");

    // Closing clears the flag only: the texts stay.
    catalogue_close();
    EXPECT_STREQ(catalogue_get(5, 0, "No package matched the search."), "Aucun paquet.");
    // After the close an open is tried again: a missing file gives 0, not the -1 of a catalogue
    // still open.
    out = console_of([&] { EXPECT_EQ(catalogue_open(dir.dos("MISSING").c_str()), 0); });
    EXPECT_EQ(out, "found \\\n");
    catalogue_reset();
}

TEST(catalogue, printf_keeps_the_built_in_format_for_a_bad_translation)
{
    catalogue_reset();
    db_scratch dir;
    // Text 3.19 takes the same arguments as its built-in format and is used. Text 3.18 has %d
    // where a string is passed and asks for two more arguments than the call supplies, so the
    // built-in format must print instead.
    std::string path = dir.put("T",
                               "3.19:Paket %s: %ld Dateien, %ld Fehler.\n"
                               "3.18:Paket %d schon da %s %s\n");
    console_of([&] { catalogue_load_file(path.c_str()); });
    std::string out = console_of([] {
        catalogue_printf(3, 19, "Package %s installed: %ld files extracted, %ld errors.", "foo", 3L, 0L);
        catalogue_printf(3, 18, "Package %s is already installed! You might want to use the 'update' action.", "foo");
    });
    EXPECT_EQ(out,
              "Paket foo: 3 Dateien, 0 Fehler."
              "Package foo is already installed! You might want to use the 'update' action.");
    catalogue_reset();
}

} // namespace
