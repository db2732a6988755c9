// The six language builds as delivered (lang/<code>/COMMAND.COM): the strings
// resource and the critical-error module hold the texts of the build's
// message file in its code page, with the master's arguments; questions name
// their keys; the plain-Serbian build stays ASCII; and each real shell answers
// the keys of its own language.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chain.h"
#include "message_file.h"
#include "message_format.h"
#include "shell_run.h"
#include "strings_build.h"
#include "talmora/codepages.h"

namespace {

// Checks each language's delivered shell file against the message source of that language, and
// against what the running shell does with its keys. One path reads the source into UTF-8 entries
// by heading (read_source, quoted); the other cuts the built file into raw code page bytes
// (read_build, split_prompt). encode and decode join the two and need the page from the same row
// of the languages table. The resource tests compare bytes or decoded text, the compiler test runs
// mkstrings on a damaged source, and the last test sends encoded keys to real shells and looks at
// the files left.
struct language {
    const char *code;
    uint16_t page;                     // 0: plain ASCII
    const char *yes, *no, *all, *quit; // a key of each answer, UTF-8
};

// No row uses y for an answer; the shell test relies on that when it sends an English y first. The
// keys are UTF-8 and must pass through encode before a shell gets them: the Ukrainian ones take
// two bytes here and one in page 1125.
const language languages[] = {
    {"pt", 850, "s", "n", "t", "c"},  {"pl", codepage::mazovia, "t", "n", "w", "k"},
    {"sr", 0, "d", "n", "s", "p"},    {"sr852", 852, "d", "n", "s", "p"},
    {"uk", 1125, "т", "н", "у", "в"}, {"sv", codepage::iso8859_1, "j", "n", "a", "s"},
};

// Binary mode keeps CR LF and NUL bytes as stored. A file that cannot be opened gives an empty
// string and no error, so the checks on the result have to notice it.
std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string source_path(const std::string &code)
{
    return std::string(TALMORA_SOURCE_DIR) + "/command/strings/" + code + ".msg";
}
std::string deliverable(const std::string &code)
{
    return std::string(TALMORA_BIN_DIR) + "/../lang/" + code + "/COMMAND.COM";
}

// ---- the message file as its author wrote it, read without the compiler ----

struct source_entry {
    std::string text;                 // UTF-8, escapes resolved
    // keys[k] and answers[k] belong together. Both stay empty for a text that asks nothing, and
    // the tests take empty keys as the sign that the built message has no prompt head.
    std::vector<std::string> keys;    // per key set, UTF-8
    std::vector<std::string> answers; // the answer word of each key set
};

// Quoted strings of a line, escapes resolved; the rest of the line (outside
// quotes) word by word into words.
std::vector<std::string> quoted(const std::string &line, std::vector<std::string> *words = nullptr)
{
    std::vector<std::string> out;
    std::string word;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        // Ends the line at a # outside quotes. One inside a string never gets here, because the
        // inner loop below consumes the whole string.
        if (c == '#') break;
        if (c != '"') {
            if (c == ' ' || c == '\t') {
                if (words && !word.empty()) words->push_back(word);
                word.clear();
            } else
                word += c;
            continue;
        }
        // An opening quote also ends a word, so a word that touches the string is not lost or
        // joined to the one after it.
        if (words && !word.empty()) words->push_back(word);
        word.clear();
        std::string s;
        for (i++; i < line.size() && line[i] != '"'; i++) {
            if (line[i] != '\\') {
                s += line[i];
                continue;
            }
            // Steps onto the escaped character, so that an escaped quote does not end the string.
            // An escape that is neither x nor in the table throws from at(), which fails the test
            // instead of letting a wrong text through.
            char e = line[++i];
            static const std::map<char, char> simple = {{'n', '\n'}, {'r', '\r'},   {'t', '\t'},  {'a', '\a'},
                                                        {'b', '\b'}, {'e', '\x1b'}, {'\\', '\\'}, {'"', '"'}};
            if (e == 'x') {
                // Takes exactly two hex digits: \x41 becomes the single byte 41h, and i moves past
                // both digits so they are not read again as text.
                s += char(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else
                s += simple.at(e);
        }
        out.push_back(s);
    }
    if (words && !word.empty()) words->push_back(word);
    return out;
}

std::map<std::string, source_entry> read_source(const std::string &path)
{
    std::map<std::string, source_entry> entries;
    std::istringstream in(read_file(path));
    source_entry *cur = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == '@') continue;
        if (line[0] == ':') {
            // The whole line with its colon is the map key, as in ":13" or ":critical 8", and
            // lookups must spell it that way. The pointer stays valid while later headings are
            // added, since a std::map does not move its elements. A repeated heading goes on
            // filling the same entry.
            cur = &entries[line];
            continue;
        }
        if (!cur) continue;
        std::vector<std::string> words;
        std::vector<std::string> strings = quoted(line, &words);
        if (!words.empty() && words[0] == "keys") {
            cur->keys = strings;
            // The words after "keys" are the answers and the quoted strings their key sets, paired
            // by position: keys yes "sS" no "nN" gives the answers yes, no and the sets sS, nN.
            cur->answers.assign(words.begin() + 1, words.end());
        } else
            for (const std::string &s : strings) cur->text += s;
    }
    return entries;
}

// ---- the built resources, decoded with the machine's code page tables ----

std::string utf8_of(char32_t cp)
{
    // Writes one to three bytes, enough up to U+FFFF. U+010D, for example, gives C4 8D: 10Dh >> 6
    // is 4, and the low six bits are 0Dh.
    std::string out;
    if (cp < 0x80)
        out += char(cp);
    else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string decode(uint16_t page, const std::string &bytes)
{
    // Page 0 has no table, so a byte from 80h up decodes to the replacement character U+FFFD. A
    // stray high byte in the plain ASCII build therefore shows up as a text mismatch.
    const codepage::page_tables *t = page ? codepage::tables_of(page) : nullptr;
    std::string out;
    for (unsigned char c : bytes)
        out += c < 0x80 ? std::string(1, char(c)) : t ? utf8_of(codepage::to_unicode(*t, c)) : "\xEF\xBF\xBD";
    return out;
}

std::string encode(uint16_t page, const std::string &utf8)
{
    std::string out;
    const codepage::page_tables *t = page ? codepage::tables_of(page) : nullptr;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        char32_t cp = c;
        // The lead byte tells the length, with three bytes as the longest form handled. For C4 8D,
        // n is 2, the lead byte leaves 4, and 4 << 6 | 0Dh is 10Dh.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
        if (n > 1) cp = c & (n == 2 ? 0x1F : 0x0F);
        for (int k = 1; k < n; k++) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        i += n;
        uint8_t b = 0;
        if (cp < 0x80)
            out += char(cp);
        else if (t && codepage::from_unicode(*t, cp, b))
            out += char(b);
        else
            ADD_FAILURE() << "U+" << std::hex << unsigned(cp) << " not in page " << std::dec << page;
    }
    return out;
}

struct stored_text {
    std::string keys, answers, text; // bytes of the build
};

stored_text split_prompt(const std::string &t, bool prompt)
{
    if (!prompt || t.empty()) return {"", "", t};
    // A prompt starts with a count byte n, then n key bytes and n answer bytes, then the text.
    // With n = 4 the keys are at 1-4, the answers at 5-8 and the text starts at 9. The count is in
    // bytes of the code page, not in UTF-8 bytes.
    size_t n = (unsigned char)t[0];
    return {t.substr(1, n), t.substr(1 + n, n), t.substr(1 + 2 * n)};
}

struct built {
    std::string file;
    uint64_t image = 0;
    std::vector<std::string> problems;
    std::vector<std::string> messages; // by id, with the prompt head
    std::vector<stored_text> critical; // texts 0-36
};

// Low byte first. The casts keep bytes from 80h up from being sign-extended into the result.
unsigned u16(const std::string &s, size_t at) { return (unsigned char)s[at] | (unsigned char)s[at + 1] << 8; }

built read_build(const std::string &path)
{
    built b;
    b.file = read_file(path);
    std::string strings;
    b.problems = chain_check(b.file, &strings);
    std::vector<chain_item> items;
    chain_walk(b.file, items, b.image);
    // Too short for the header: messages and critical stay empty, and the size assertions in the
    // tests report it.
    if (strings.size() < 26) return b;
    unsigned count = u16(strings, 22);
    // Each message has four bytes in the table at 26, its offset and its length, and offsets count
    // from the end of that table. With two messages the entries are at 26 and 30 and the texts
    // start at 34.
    size_t texts = 26 + 4 * count;
    for (unsigned id = 0; id < count; id++) {
        unsigned off = u16(strings, 26 + 4 * id), len = u16(strings, 28 + 4 * id);
        // The stored length counts one byte more than the message, so len - 1 bytes are taken.
        // Length 0 marks an id without a text and must not reach the subtraction, which would wrap
        // round.
        b.messages.push_back(len ? strings.substr(texts + off, len - 1) : "");
    }
    for (const chain_item &it : items) {
        if (it.type != 1 || it.version != 3) continue;
        std::string m = b.file.substr(it.offset, it.length);
        size_t at = 34; // the fail-only head (33 bytes) and the count byte
        for (unsigned k = 0; k < critical_text_count && at < m.size(); k++) {
            size_t start = at;
            // The key set's head has to be skipped before the search for the NUL that ends the
            // text, because answer 0 is itself stored as a NUL byte. With 8 keys the head is 1 + 2
            // * 8 = 17 bytes. start still points at the count byte, so split_prompt gets the head
            // too.
            if (k == critical_key_set) at += 1 + 2 * (unsigned char)m[at];
            size_t end = m.find('\0', at);
            if (end == std::string::npos) end = m.size();
            b.critical.push_back(split_prompt(m.substr(start, end - start), k == critical_key_set));
            at = end + 1;
        }
    }
    return b;
}

// Question answers are stored as 1-4, critical-error answers as 0-3, so "yes" and "1" share a
// byte. The zero is built with a length because a plain "\0" would become an empty string.
const std::map<std::string, std::string> answer_byte = {
    {"yes", "\1"}, {"no", "\2"}, {"all", "\3"}, {"quit", "\4"}, {"0", std::string(1, '\0')},
    {"1", "\1"},   {"2", "\2"},  {"3", "\3"}};

// A source entry's keys and answers as the resource stores them.
void expect_keys(const language &l, const std::string &what, const source_entry &src, const stored_text &got)
{
    std::string keys, answers;
    for (size_t k = 0; k < src.keys.size(); k++) {
        // The set is encoded before its characters are counted: one answer byte goes with each key
        // byte of the build. A set sS for yes gives the keys sS and the answers 1, 1.
        std::string set = encode(l.page, src.keys[k]);
        keys += set;
        for (size_t n = 0; n < set.size(); n++) answers += answer_byte.at(src.answers[k]);
    }
    EXPECT_EQ(got.keys, keys) << l.code << " " << what;
    EXPECT_EQ(got.answers, answers) << l.code << " " << what;
}

// Walks every id of every build and compares it with the source entry of the same number. Whether
// a message has a prompt head is decided by the source alone, so a head missing from the build, or
// one too many, shows up as wrong text or wrong keys. A heading absent from the source throws from
// at().
TEST(language_builds, resources_hold_their_message_files_in_their_code_pages)
{
    for (const language &l : languages) {
        built b = read_build(deliverable(l.code));
        ASSERT_TRUE(b.problems.empty()) << l.code << ": " << (b.problems.empty() ? "" : b.problems[0]);
        std::map<std::string, source_entry> src = read_source(source_path(l.code));
        ASSERT_EQ(b.messages.size(), required_message_count) << l.code;
        for (unsigned id = 0; id < required_message_count; id++) {
            const source_entry &s = src.at(":" + std::to_string(id));
            stored_text t = split_prompt(b.messages[id], !s.keys.empty());
            EXPECT_EQ(decode(l.page, t.text), s.text) << l.code << " message " << id;
            if (!s.keys.empty()) expect_keys(l, "message " + std::to_string(id), s, t);
        }
        ASSERT_EQ(b.critical.size(), critical_text_count) << l.code;
        for (unsigned k = 0; k < critical_text_count; k++) {
            const source_entry &s = src.at(":critical " + std::to_string(k));
            if (k == critical_key_set)
                expect_keys(l, "critical key set", s, b.critical[k]);
            else
                EXPECT_EQ(decode(l.page, b.critical[k].text), s.text) << l.code << " critical " << k;
        }
        // the built-in copies in the program image are the same bytes
        const std::string image = b.file.substr(0, b.image);
        // Collects the texts as bytes of the build. The resource already holds most of them that
        // way; the terminating text is taken from the source and so has to be encoded first.
        std::vector<std::string> builtins;
        for (unsigned id : {17u, 24u, 60u, 177u, 178u, 244u}) builtins.push_back(b.messages[id]);
        builtins.push_back(encode(l.page, src.at(":terminating").text));
        for (unsigned k = 8; k <= 11; k++) builtins.push_back(b.critical[k].text);
        // The NUL is part of the search, so a longer text that merely begins with t does not count
        // as its copy.
        for (const std::string &t : builtins)
            EXPECT_NE(image.find(t + '\0'), std::string::npos)
                << l.code << ": no built-in copy of " << decode(l.page, t);
    }
}

// Every build but the Polish one keeps the exit reports and the resource
// texts in English; the Polish one translates the ids it lists. The C
// library's error texts are English everywhere.
TEST(language_builds, english_texts_where_the_builds_keep_english)
{
    std::map<std::string, source_entry> en = read_source(source_path("en"));
    // Of the ids 240-253 checked below, 245, 247, 248, 249, 251 and 253 are not in this list and
    // must therefore be English in the Polish file too.
    const std::vector<unsigned> polish = {240, 241, 242, 243, 244, 246, 250, 252};
    for (const language &l : languages) {
        std::map<std::string, source_entry> src = read_source(source_path(l.code));
        bool pl = std::string(l.code) == "pl";
        for (unsigned id = 240; id <= 253; id++) {
            bool translated = pl && std::find(polish.begin(), polish.end(), id) != polish.end();
            std::string head = ":" + std::to_string(id);
            // Compares two truth values, so it fails both ways: when a text that should be English
            // differs from the master, and when a listed Polish text is still the same as the
            // English one.
            EXPECT_EQ(src.at(head).text == en.at(head).text, !translated) << l.code << " message " << id;
        }
        for (unsigned id : {92u, 93u, 94u}) // the C library's error texts
            EXPECT_EQ(src.at(":" + std::to_string(id)).text, en.at(":" + std::to_string(id)).text) << l.code;
        EXPECT_EQ(src.at(":terminating").text == en.at(":terminating").text, !pl) << l.code;
        // The separate terminating text and message 246 must stay equal in each language; a change
        // to one needs the same change to the other.
        EXPECT_EQ(src.at(":terminating").text, src.at(":246").text) << l.code;
    }
}

TEST(language_builds, arguments_match_the_master_id_by_id)
{
    std::map<std::string, source_entry> en = read_source(source_path("en"));
    for (const language &l : languages) {
        built b = read_build(deliverable(l.code));
        ASSERT_EQ(b.messages.size(), required_message_count) << l.code;
        for (unsigned id = 0; id < required_message_count; id++) {
            const source_entry &m = en.at(":" + std::to_string(id));
            // Whether to strip a prompt head is taken from the master's entry, so an id that is a
            // question there must be one in each build. The text can stay undecoded, as
            // conversions are plain ASCII in all these pages.
            std::string text = split_prompt(b.messages[id], !m.keys.empty()).text;
            EXPECT_EQ(format_signature(text), format_signature(m.text)) << l.code << " message " << id;
        }
    }
}

// The compiler refuses a translation whose conversions differ from the
// master's and writes nothing.
TEST(language_builds, compiler_refuses_other_arguments)
{
    shell_drive scratch;
    const std::string tool = std::string(TALMORA_BIN_DIR) + "/../tools-bin/mkstrings";
    for (const language &l : languages) {
        std::string source = read_file(source_path(l.code));
        // The line breaks on both sides pin the whole heading, so :130 or :113 is not found
        // instead.
        size_t at = source.find("\n:13\n");
        ASSERT_NE(at, std::string::npos) << l.code;
        // Swaps the first %s behind the heading for %d and leaves all else as it was, so the
        // arguments of message 13 are the only thing the compiler can object to.
        size_t conv = source.find("%s", at);
        std::string broken = source.substr(0, conv) + "%d" + source.substr(conv + 2);
        std::string msg = scratch.base + "/" + l.code + ".msg", res = scratch.base + "/" + l.code + ".res";
        std::string log = scratch.base + "/log.txt";
        // The temporary stream is destroyed at the end of the statement, which writes the file out
        // before the compiler is started on it.
        std::ofstream(msg, std::ios::binary) << broken;
        std::string cmd = "'" + tool + "' --master '" + source_path("en") + "' --strings '" + res + "' '" + msg + "' >'"
            + log + "' 2>&1";
        int status = std::system(cmd.c_str());
        // Demands a normal exit with exactly 1; a compiler killed by a signal, or one the host
        // shell cannot find (127), does not pass as a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << l.code << " " << status;
        EXPECT_NE(read_file(log).find("message 13 takes the arguments \"d\""), std::string::npos)
            << l.code << ": " << read_file(log);
        EXPECT_FALSE(std::filesystem::exists(res)) << l.code;

        // the unbroken file compiles
        std::ofstream(msg, std::ios::binary | std::ios::trunc) << source;
        // The same command runs again on the rewritten file. This shows that the refusal came from
        // the changed conversion and not from the paths or the options.
        status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << l.code << ": " << read_file(log);
        std::filesystem::remove(res);
    }
}

// The first UTF-8 character of s.
std::string first_char(const std::string &s)
{
    // Bytes of the form 10xxxxxx continue a character, so the loop runs to the next lead byte or
    // the end. An empty string gives an empty result.
    size_t n = 1;
    while (n < s.size() && (s[n] & 0xC0) == 0x80) n++;
    return s.substr(0, n);
}

// The keys of one answer of a prompt, decoded.
std::string keys_of(const language &l, const stored_text &t, char answer)
{
    // Keys and answers run in parallel, so position k in one belongs to position k in the other.
    // The bytes are gathered first and decoded together, which lets callers search the result for
    // a UTF-8 letter.
    std::string keys;
    for (size_t k = 0; k < t.keys.size(); k++)
        if (t.answers[k] == answer) keys += t.keys[k];
    return decode(l.page, keys);
}

TEST(language_builds, questions_name_their_keys)
{
    for (const language &l : languages) {
        built b = read_build(deliverable(l.code));
        ASSERT_EQ(b.messages.size(), required_message_count) << l.code;
        // The order is that of the answer bytes 1-4, so index k goes with answer k + 1 in the loop
        // below.
        const char *table_keys[] = {l.yes, l.no, l.all, l.quit};
        // "(Yes/No/All/Quit)": each word's first letter gives its answer
        for (unsigned id : {114u, 116u, 117u, 118u, 119u}) {
            stored_text t = split_prompt(b.messages[id], true);
            std::string q = decode(l.page, t.text);
            // Searches from the end, because the list of answers is the last pair of parentheses
            // and the question before it may have others.
            size_t open = q.rfind('('), close = q.rfind(')');
            ASSERT_TRUE(open != std::string::npos && close > open) << l.code << " " << id << ": " << q;
            std::vector<std::string> words;
            std::istringstream in(q.substr(open + 1, close - open - 1));
            for (std::string w; std::getline(in, w, '/');) words.push_back(w);
            // 114 offers yes and no, 116 adds all, and the others add quit too. The exact count
            // also keeps words[k] and table_keys[k] within range.
            ASSERT_EQ(words.size(), id == 114 ? 2u : id == 116 ? 3u : 4u) << l.code << " " << id << ": " << q;
            for (size_t k = 0; k < words.size(); k++) {
                std::string keys = keys_of(l, t, char(k + 1));
                EXPECT_NE(keys.find(first_char(words[k])), std::string::npos) << l.code << " " << id << ": " << q;
                EXPECT_NE(keys.find(table_keys[k]), std::string::npos) << l.code << " " << id;
            }
        }
        // "[Enter=Y, Esc=N]"
        stored_text step = split_prompt(b.messages[115], true);
        std::string q = decode(l.page, step.text);
        size_t enter = q.find("Enter="), esc = q.find("Esc=");
        ASSERT_TRUE(enter != std::string::npos && esc != std::string::npos) << l.code << ": " << q;
        // The offsets 6 and 4 are the lengths of "Enter=" and "Esc=". The character right behind
        // each must be one of the keys for yes (1) and no (2).
        EXPECT_NE(keys_of(l, step, 1).find(first_char(q.substr(enter + 6))), std::string::npos) << l.code;
        EXPECT_NE(keys_of(l, step, 2).find(first_char(q.substr(esc + 4))), std::string::npos) << l.code;

        // the critical-error dialog: "(I)gnore" and its kin, answers 0-3,
        // each letter in both cases and no key of another answer
        ASSERT_EQ(b.critical.size(), critical_text_count) << l.code;
        const stored_text &set = b.critical[critical_key_set];
        for (char answer = 0; answer < 4; answer++) {
            // Critical texts 8-11 are the options of answers 0-3 in the same order, so text 8 +
            // answer names the letter for that answer.
            std::string option = decode(l.page, b.critical[8 + answer].text);
            ASSERT_EQ(option[0], '(') << l.code << ": " << option;
            std::string letter = first_char(option.substr(1));
            std::string keys = keys_of(l, set, answer);
            EXPECT_NE(keys.find(letter), std::string::npos) << l.code << ": " << option;
            // Compares UTF-8 bytes: a Latin letter needs 2 bytes of keys, a two-byte Cyrillic one
            // needs 4. An extra key for this answer makes the string longer and fails.
            EXPECT_EQ(keys_of(l, set, answer).size(), 2 * letter.size()) << l.code << ": " << option;
        }
    }
}

TEST(language_builds, plain_serbian_is_ascii_and_follows_the_852_file)
{
    std::string source = read_file(source_path("sr"));
    for (size_t i = 0; i < source.size(); i++) ASSERT_LT((unsigned char)source[i], 0x80) << "sr.msg byte " << i;
    built b = read_build(deliverable("sr"));
    ASSERT_EQ(b.messages.size(), required_message_count);
    for (unsigned id = 0; id < required_message_count; id++)
        for (unsigned char c : b.messages[id]) EXPECT_LT(c, 0x80) << "message " << id;
    for (const stored_text &t : b.critical)
        for (unsigned char c : t.keys + t.text) EXPECT_LT(c, 0x80);

    // the same texts as sr852.msg, written without the marked letters
    const std::pair<const char *, const char *> plain[] = {{"č", "c"}, {"ć", "c"}, {"š", "s"}, {"ž", "z"}, {"đ", "dj"},
                                                           {"Č", "C"}, {"Ć", "C"}, {"Š", "S"}, {"Ž", "Z"}, {"Đ", "Dj"}};
    std::map<std::string, source_entry> sr = read_source(source_path("sr")), marked = read_source(source_path("sr852"));
    // Equal sizes, together with at(head) throwing for a missing heading, mean that both files
    // have exactly the same headings.
    ASSERT_EQ(sr.size(), marked.size());
    for (auto &[head, entry] : marked) {
        std::string text = entry.text;
        // a capital barred d before capitals is DJ
        for (size_t at = 0; (at = text.find("Đ", at)) != std::string::npos; at++)
            if (at + 2 < text.size() && isupper((unsigned char)text[at + 2])) text.replace(at, 2, "DJ");
        for (auto [from, to] : plain)
            for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, strlen(from), to);
        EXPECT_EQ(sr.at(head).text, text) << head;
        EXPECT_EQ(sr.at(head).keys, entry.keys) << head;
    }
}

// ---- the real shells ----

// A question with its one argument as the console shows it (CR LF line ends).
std::string format1(std::string text, const std::string &arg)
{
    // Only the first %s is filled in. Each LF then becomes CR LF, and nl moves on by 2 to pass the
    // LF just written; a smaller step would find it again without end.
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, arg);
    for (size_t nl = 0; (nl = text.find('\n', nl)) != std::string::npos; nl += 2) text.replace(nl, 1, "\r\n");
    return text;
}

TEST(language_builds, shells_answer_their_own_keys)
{
    for (const language &l : languages) {
        built b = read_build(deliverable(l.code));
        ASSERT_EQ(b.messages.size(), required_message_count) << l.code;

        // DEL /P: an English "y" is no key here; then yes, no, all
        shell_drive c;
        for (const char *n : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) c.write(n, n);
        // The keys follow the command line in the same input. A.TXT is asked about first: y is
        // ignored, then yes deletes it, no keeps B.TXT, and all deletes C.TXT and D.TXT without
        // another question.
        std::string keys = "y" + encode(l.page, l.yes) + encode(l.page, l.no) + encode(l.page, l.all);
        shell_result r = run_shell_program(deliverable(l.code), c, {}, "DEL A.TXT B.TXT C.TXT D.TXT /P\n" + keys);
        std::string question = format1(split_prompt(b.messages[119], true).text, "C:\\A.TXT");
        EXPECT_NE(r.out.find(question), std::string::npos) << l.code << "\n" << decode(l.page, r.out);
        // Joins the names that still exist, so a failure shows at once which files were kept or
        // deleted wrongly.
        std::string left;
        for (const char *n : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"})
            if (std::filesystem::exists(c.root + "/" + n)) left += n;
        EXPECT_EQ(left, "B.TXT") << l.code << "\n" << decode(l.page, r.out);

        // DEL *.* asks once; an English "y" is no key here either
        shell_drive all;
        for (const char *n : {"A.TXT", "B.TXT"}) all.write(n, n);
        // Only yes follows the ignored y, with no second key. Both files must be gone, so that one
        // answer has to cover them all.
        r = run_shell_program(deliverable(l.code), all, {}, "DEL *.*\ny" + encode(l.page, l.yes));
        EXPECT_NE(r.out.find(format1(split_prompt(b.messages[114], true).text, "*.*")), std::string::npos)
            << l.code << "\n"
            << decode(l.page, r.out);
        EXPECT_FALSE(std::filesystem::exists(all.root + "/A.TXT") || std::filesystem::exists(all.root + "/B.TXT"))
            << l.code << "\n"
            << decode(l.page, r.out);

        // COPY's overwrite question: quit keeps the file, yes overwrites it
        for (const char *key : {l.quit, l.yes}) {
            // A new drive for each key, because the yes run needs B.TXT with its old contents.
            shell_drive d;
            d.write("A.TXT", "alpha\r\n");
            d.write("B.TXT", "beta\r\n");
            r = run_shell_program(deliverable(l.code), d, {}, "COPY A.TXT B.TXT\n" + encode(l.page, key));
            question = format1(split_prompt(b.messages[117], true).text, "B.TXT");
            EXPECT_NE(r.out.find(question), std::string::npos) << l.code << "\n" << decode(l.page, r.out);
            // Compares pointers, not letters. That works because key is a copy of either l.quit or
            // l.yes, and no language has the same letter for both.
            EXPECT_EQ(read_file(d.root + "/B.TXT"), key == l.yes ? "alpha\r\n" : "beta\r\n")
                << l.code << " " << key << "\n"
                << decode(l.page, r.out);
        }
    }
}

} // namespace
