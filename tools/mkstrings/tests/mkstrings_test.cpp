// The message compiler: reading message files, the checks against the
// master, and the bytes of the strings resource.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage.h"
#include "message_file.h"
#include "strings_build.h"

namespace {

// A master with every required id: plain texts, one prompt (114) and one
// text with arguments (13), plus the critical texts.
std::string master_source()
{
    std::string s = "@codepage 437\n:terminating\n\"Terminating now.\\n\"\n";
    for (unsigned id = 0; id < required_message_count; id++) {
        s += ":" + std::to_string(id) + "\n";
        if (id == 114)
            s += "keys \"Yy\" yes \"Nn\\r\\n\\x03\" no\n\"Delete all in %s (Y/N)? \"\n";
        else if (id == 13)
            s += "\"File not found - '%s'\\n\"\n";
        else if (id == 74)
            s += "\"%u items shown\\n\"\n";
        else
            s += "\"text " + std::to_string(id) + "\\n\"\n";
    }
    for (unsigned k = 0; k < critical_text_count; k++) {
        s += ":critical " + std::to_string(k) + "\n";
        s += k == critical_key_set ? "keys \"iI\" 0 \"rR\" 1 \"aA\" 2 \"fF\" 3\n" : "\"crit\"\n";
    }
    return s;
}

// Replaces the body of one entry (":N" up to the next ':' line) in a source.
std::string with_entry(std::string s, const std::string &head, const std::string &body)
{
    size_t at = s.find("\n" + head + "\n");
    size_t end = s.find("\n:", at + 1);
    return s.substr(0, at + 1) + (body.empty() ? "" : head + "\n" + body + "\n") + s.substr(end + 1);
}

struct compiled {
    std::vector<std::string> errors;
    message_file build, master;
};

compiled compile(const std::string &build_source)
{
    compiled c;
    message_file_parse(master_source(), "en.msg", c.master, c.errors);
    message_file_parse(build_source, "xx.msg", c.build, c.errors);
    if (c.errors.empty()) strings_check(c.build, c.master, c.errors);
    return c;
}

bool has_error(const compiled &c, const std::string &part)
{
    for (const std::string &e : c.errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

TEST(MessageCompiler, MasterCompilesToTheResourceLayout)
{
    compiled c = compile(master_source());
    ASSERT_TRUE(c.errors.empty()) << c.errors[0];
    std::string res = strings_resource(c.build, c.errors);
    ASSERT_TRUE(c.errors.empty());
    EXPECT_EQ(res.substr(0, 22), std::string("Talmora STRINGS v3\r\n\x1a") + '\0');
    auto u16 = [&](size_t at) { return unsigned((unsigned char)res[at] | (unsigned char)res[at + 1] << 8); };
    ASSERT_EQ(u16(22), required_message_count);
    EXPECT_EQ(res.size(), 26 + 4 * u16(22) + u16(24));
    // the prompt: key count, keys, answers, question, NUL
    size_t texts = 26 + 4 * required_message_count;
    std::string stored = res.substr(texts + u16(26 + 4 * 114), u16(26 + 4 * 114 + 2));
    EXPECT_EQ(stored,
              std::string("\x07YyNn\r\n\x03\x01\x01\x02\x02\x02\x02\x02"
                          "Delete all in %s (Y/N)? ")
                  + '\0');
    std::string t0 = res.substr(texts + u16(26), u16(28));
    EXPECT_EQ(t0, std::string("text 0\n") + '\0');
}

TEST(MessageCompiler, RefusesFilesThatBreakTheRules)
{
    const std::string m = master_source();
    const struct {
        const char *what;
        std::string source;
        const char *error;
    } cases[] = {
        {"missing id", with_entry(m, ":200", ""), "message 200 is missing"},
        {"conversion differs", with_entry(m, ":13", "\"File %u not found\\n\""), "takes the arguments \"u\""},
        {"conversion added", with_entry(m, ":12", "\"%s\\n\""), "message 12 takes"},
        {"long argument for int", with_entry(m, ":74", "\"%lu items\\n\""), "message 74 takes"},
        {"character outside the code page", with_entry(m, ":5", "\"\xe2\x82\xac\""), "not in code page 437"},
        {"prompt lost its keys", with_entry(m, ":114", "\"Delete all in %s? \""), "must be a prompt"},
        {"keys where the master has none", with_entry(m, ":3", "keys \"Yy\" yes\n\"q\""), "no prompt in the master"},
        {"prompt without question", with_entry(m, ":114", "keys \"Yy\" yes \"Nn\" no"), "needs its question"},
        {"key given twice", with_entry(m, ":114", "keys \"Yy\" yes \"Ny\" no\n\"%s?\""), "a key appears twice"},
        {"too many keys",
         with_entry(m, ":114",
                    "keys \"" + std::string(200, 'a') + "\" yes \"" + std::string(60, 'b') + "\" no\n\"%s?\""),
         "more than 255 keys"},
        {"answer out of range", with_entry(m, ":114", "keys \"Yy\" maybe\n\"%s?\""), "bad answer 'maybe'"},
        {"an answer lost", with_entry(m, ":114", "keys \"Yy\" yes \"Nn\\r\\n\" all\n\"%s?\""),
         "the answer no of the master is missing"},
        {"Ctrl-C dropped", with_entry(m, ":114", "keys \"Yy\" yes \"Nn\\r\\n\" no\n\"%s?\""),
         "key \\x03 must answer no"},
        {"Enter moved to another answer", with_entry(m, ":114", "keys \"Yy\\r\" yes \"Nn\\n\\x03\" no\n\"%s?\""),
         "key \\x0D must answer no"},
        {"duplicate id", m + ":7\n\"again\"\n", "appears twice"},
        {"id unknown to the master", m + ":300\n\"extra\"\n", "not in the master file"},
        {"NUL byte", with_entry(m, ":9", "\"a\\x00b\""), "NUL"},
        {"bad escape", with_entry(m, ":9", "\"a\\qb\""), "unknown escape"},
        {"unterminated", with_entry(m, ":9", "\"abc"), "unterminated"},
        {"text outside an entry", "@codepage 437\n\"loose\"\n" + m.substr(m.find('\n') + 1), "outside an entry"},
        {"no code page", m.substr(m.find('\n') + 1), "@codepage must come before"},
        {"unknown code page", "@codepage 999\n" + m.substr(m.find('\n') + 1), "unknown code page"},
        {"critical key set without keys", with_entry(m, ":critical 14", "\"iIrR\""), "needs a keys line"},
        {"critical text missing", with_entry(m, ":critical 20", ""), "critical text 20 is missing"},
        {"no abort key", with_entry(m, ":critical 14", "keys \"iI\" 0 \"rR\" 1 \"fF\" 3"), "no key for answer 2"},
        {"critical answer the dialog lacks", with_entry(m, ":critical 14", "keys \"iI\" 0 \"rR\" 1 \"aA\" 2 \"fF\" 7"),
         "answer 7 (0 ignore"},
        {"option names another answer's key", with_entry(m, ":critical 9", "\"(A)gain\""),
         "critical text 9 names the key 'A', which does not give answer 1"},
        {"option names no key", with_entry(m, ":critical 11", "\"(X)fail\""), "critical text 11 names the key 'X'"},
    };
    for (const auto &k : cases) {
        compiled c = compile(k.source);
        EXPECT_TRUE(has_error(c, k.error)) << k.what << ": " << (c.errors.empty() ? "no error" : c.errors[0]);
    }
}

TEST(MessageCompiler, TranslationMayReorderFlagsAndWidthsButNotTypes)
{
    compiled c = compile(
        with_entry(with_entry(master_source(), ":13", "\"Datei '%-20s' fehlt\\n\""), ":74", "\"%5X Dinge\\n\""));
    EXPECT_TRUE(c.errors.empty()) << c.errors[0];
}

TEST(MessageCompiler, TextsTooLargeForTheResourceAreRefused)
{
    std::string big = "\"" + std::string(300, 'x') + "\"\n";
    std::string s = master_source();
    for (unsigned id = 0; id < 240; id++)
        if (id != 13 && id != 74 && id != 114) s = with_entry(s, ":" + std::to_string(id), big);
    compiled c = compile(s);
    ASSERT_TRUE(c.errors.empty()) << c.errors[0];
    EXPECT_TRUE(strings_resource(c.build, c.errors).empty());
    EXPECT_TRUE(has_error(c, "at most 65535"));
}

TEST(MessageCompiler, BuiltinSourceCarriesTheFallbackTable)
{
    compiled c = compile(master_source());
    ASSERT_TRUE(c.errors.empty());
    std::string src = builtin_source(c.build, c.master);
    size_t t17 = src.find("{17,"), t60 = src.find("{60,"), t244 = src.find("{244,"), t24 = src.find("{24,");
    ASSERT_NE(t17, std::string::npos);
    EXPECT_TRUE(t17 < t60 && t60 < t244 && t244 < t24 && t24 < src.find("{0xFFFF"));
    EXPECT_NE(src.find("builtin_terminating[] = \"Terminating now.\\n\""), std::string::npos);
    EXPECT_NE(src.find("builtin_codepage = 437"), std::string::npos);

    // the number the program carries is the machine's 16-bit page number
    const struct {
        const char *name, *number;
    } pages[] = {{"8859-1", "= 819;"}, {"mazovia", "= 620;"}, {"ascii", "= 367;"}, {"1125", "= 1125;"}};
    for (const auto &p : pages) {
        compiled k = compile("@codepage " + std::string(p.name) + master_source().substr(master_source().find('\n')));
        ASSERT_TRUE(k.errors.empty()) << p.name << ": " << k.errors[0];
        EXPECT_NE(builtin_source(k.build, k.master).find(std::string("builtin_codepage ") + p.number),
                  std::string::npos)
            << p.name;
    }
}

TEST(CodePages, EncodeTheLettersOfEachPage)
{
    const struct {
        const char *page;
        const char *utf8;
        const char *bytes;
    } cases[] = {
        {"437", "Ä é ½", "\x8E \x82 \xAB"},
        {"850", "Ø ã", "\x9D \xC6"},
        {"852", "ő Ł č", "\x8B \x9D \x9F"},
        {"1125", "Ї ї Ґ", "\xF8 \xF9 \xF2"},
        {"8859-1", "å ß ÿ", "\xE5 \xDF \xFF"},
        {"mazovia", "ą ć ę ł ń ó ś ź ż", "\x86 \x8D \x91 \x92 \xA4 \xA2 \x9E \xA6 \xA7"},
        {"mazovia", "Ą Ć Ę Ł Ń Ó Ś Ź Ż", "\x8F \x95 \x90 \x9C \xA5 \xA3 \x98 \xA0 \xA1"},
    };
    for (const auto &k : cases) {
        int cp = codepage_from_name(k.page);
        ASSERT_NE(cp, 0) << k.page;
        std::string out, bad;
        ASSERT_EQ(codepage_encode(cp, k.utf8, out, bad), 0) << k.page << " " << bad;
        EXPECT_EQ(out, k.bytes) << k.page;
        EXPECT_EQ(codepage_decode(cp, out), k.utf8) << k.page;
    }
}

TEST(CodePages, RefuseWhatThePageLacks)
{
    const struct {
        const char *page;
        const char *utf8;
    } cases[] = {
        {"437", "ł"},
        {"850", "Ї"},
        {"852", "ñ"},
        {"1125", "é"},
        {"8859-1", "€"},
        {"mazovia", "ő"},
        {"ascii", "č"},
        {"ascii", "\xC2\xA0"},
        {"437", "\xC3"},
        {"437", "\xC0\xAF"},
        {"437", "\xED\xA0\x80"},
    };
    for (const auto &k : cases) {
        std::string out, bad;
        EXPECT_EQ(codepage_encode(codepage_from_name(k.page), k.utf8, out, bad), -1) << k.page << " " << k.utf8;
        EXPECT_FALSE(bad.empty());
    }
}

} // namespace
