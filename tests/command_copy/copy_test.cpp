// COPY end to end: the output lines and bytes written for its forms, the
// dates kept, the overwrite question, devices, wildcards, and what a failed
// copy leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "copy_run.h"

namespace {

constexpr long long a_time = 1577934246; // 2020-01-02 03:04:06 UTC

// A.TXT, B.TXT and Z.TXT (a text with a Ctrl-Z inside), A.TXT dated in 2020.
void put_fixture(const copy_drive &d)
{
    d.write("A.TXT", "alpha\r\n");
    d.write("B.TXT", "beta\n");
    d.write("Z.TXT", "one\ntwo\x1Athree");
    d.set_time("A.TXT", a_time);
    d.set_time("B.TXT", a_time + 2);
    d.set_time("Z.TXT", a_time + 4);
}

struct file_check {
    std::string path, bytes; // "<missing>" for a file that must not be there
};

struct copy_case {
    const char *line; // run with /C
    std::string out, err;
    std::vector<file_check> files;
    std::function<void(const copy_drive &)> setup = nullptr;
};

TEST(copy, forms_lines_and_bytes)
{
    const copy_case cases[] = {
        {"COPY A.TXT", "", "File cannot be copied onto itself. - '.\\A.TXT'\r\n", {{"A.TXT", "alpha\r\n"}}},
        {"COPY A.TXT C.TXT", "A.TXT => C.TXT\r\n", "", {{"C.TXT", "alpha\r\n"}}},
        {"COPY A.TXT+B.TXT C.TXT", "A.TXT => C.TXT\r\nB.TXT =>> C.TXT\r\n", "", {{"C.TXT", "alpha\r\nbeta\n"}}},
        {"COPY A.TXT+B.TXT A.TXT", "B.TXT =>> A.TXT\r\n", "", {{"A.TXT", "alpha\r\nbeta\n"}}},
        {"COPY A.TXT +B.TXT C.TXT", "A.TXT => C.TXT\r\nB.TXT =>> C.TXT\r\n", "", {{"C.TXT", "alpha\r\nbeta\n"}}},
        {"COPY A.TXT + B.TXT C.TXT", "A.TXT => C.TXT\r\nB.TXT =>> C.TXT\r\n", "", {{"C.TXT", "alpha\r\nbeta\n"}}},
        // a '+' at the end of a word joins nothing: two groups, C.TXT from B.TXT alone
        {"COPY A.TXT+ B.TXT C.TXT", "A.TXT => C.TXT\r\nB.TXT => C.TXT\r\n", "", {{"C.TXT", "beta\n"}}},
        {"COPY A.TXT B.TXT C.TXT", "A.TXT => C.TXT\r\nB.TXT => C.TXT\r\n", "", {{"C.TXT", "beta\n"}}},
        // /A: the source read as text up to its Ctrl-Z, CR LF line ends, one Ctrl-Z added
        {"COPY /A Z.TXT Y.TXT", "Z.TXT => Y.TXT\r\n", "", {{"Y.TXT", "one\r\ntwo\x1A"}}},
        {"COPY Z.TXT Y.TXT /A", "Z.TXT => Y.TXT\r\n", "", {{"Y.TXT", "one\r\ntwo\x1A"}}},
        // the trailing /B comes first, the /A behind Z.TXT then sets its mode
        {"COPY Z.TXT /A Y.TXT /B", "Z.TXT => Y.TXT\r\n", "", {{"Y.TXT", "one\r\ntwo\x1A"}}},
        {"COPY /A Z.TXT /B Y.TXT", "Z.TXT => Y.TXT\r\n", "", {{"Y.TXT", "one\ntwo\x1Athree"}}},
        {"COPY /B Z.TXT Y.TXT", "Z.TXT => Y.TXT\r\n", "", {{"Y.TXT", "one\ntwo\x1Athree"}}},
        {"COPY Z.TXT /A + B.TXT /B Y.TXT",
         "Z.TXT => Y.TXT\r\nB.TXT =>> Y.TXT\r\n",
         "",
         {{"Y.TXT", "one\r\ntwobeta\n"}}},
        // wildcards
        {"COPY *.TXT D:\\", "A.TXT => D:\\A.TXT\r\nB.TXT => D:\\B.TXT\r\nZ.TXT => D:\\Z.TXT\r\n", "", {}},
        {"COPY *.TXT ALL.DAT",
         "A.TXT => ALL.DAT\r\nB.TXT => ALL.DAT\r\nZ.TXT => ALL.DAT\r\n",
         "",
         {{"ALL.DAT", "one\ntwo\x1Athree"}}},
        {"COPY *.TXT SUB",
         "A.TXT => SUB\\A.TXT\r\nB.TXT => SUB\\B.TXT\r\nZ.TXT => SUB\\Z.TXT\r\n",
         "",
         {{"SUB/A.TXT", "alpha\r\n"}, {"SUB/Z.TXT", "one\ntwo\x1Athree"}},
         [](const copy_drive &d) { std::filesystem::create_directory(d.root + "/SUB"); }},
        {"COPY ?.TXT *.BAK", "A.TXT => A.BAK\r\nB.TXT => B.BAK\r\nZ.TXT => Z.BAK\r\n", "", {{"B.BAK", "beta\n"}}},
        // a file replaced through its alias keeps its long name
        {"COPY A.TXT LONGNA~1.TXT",
         "A.TXT => LONGNA~1.TXT\r\n",
         "",
         {{"Long Name.txt", "alpha\r\n"}, {"LONGNA~1.TXT", "<missing>"}},
         [](const copy_drive &d) { d.write("Long Name.txt", "long\r\n"); }},
        {"COPY *.XYZ C.TXT", "", "File not found. - '*.XYZ'\r\n", {{"C.TXT", "<missing>"}}},
        // devices
        {"COPY A.TXT NUL", "A.TXT => NUL\r\n", "", {{"NUL", "<missing>"}}},
        {"COPY A.TXT CON", "A.TXT => CON\r\nalpha\r\n", "", {}},
        {"COPY A.TXT PRN:", "A.TXT => PRN\r\n", "", {}},
        {"COPY A.TXT XX:", "", "Invalid parameter. - XX:\r\n", {}},
        // errors before any copying
        {"COPY + A.TXT", "", "Parameters may not begin with '+'.\r\n", {}},
        {"COPY A.TXT +", "", "'+' may not end the parameters.\r\n", {}},
        {"COPY A.TXT B+C", "", "The destination may not contain '+'.\r\n", {{"B", "<missing>"}, {"C", "<missing>"}}},
        {"COPY", "", "Nothing to do.\r\n", {}},
        {"COPY /X A.TXT C.TXT", "", "Invalid switch. - /X\r\n", {{"C.TXT", "<missing>"}}},
        // a missing source never costs the destination (also outside the prompt)
        {"COPY MISSING.TXT A.TXT", "", "Cannot open file 'MISSING.TXT'\r\n", {{"A.TXT", "alpha\r\n"}}},
        {"COPY B.TXT+MISSING.TXT A.TXT", "", "Cannot open file 'MISSING.TXT'\r\n", {{"A.TXT", "alpha\r\n"}}},
    };
    for (const copy_case &c : cases) {
        copy_drive d;
        put_fixture(d);
        if (c.setup) c.setup(d);
        shell_result r = run_detached(d, c_args(c.line), "", {{"TALMORA_DRIVES", "C=" + d.root + ";D=" + d.other}});
        EXPECT_EQ(r.out, c.out) << c.line;
        EXPECT_EQ(r.err, c.err) << c.line;
        EXPECT_EQ(r.code, 0) << c.line;
        for (const file_check &f : c.files) EXPECT_EQ(d.read(f.path), f.bytes) << c.line << ": " << f.path;
        // nothing of COPY's own is left in the directory
        EXPECT_EQ(d.listing().find(".$$$"), std::string::npos) << c.line << ": " << d.listing();
    }
}

TEST(copy, dates_kept_for_one_file_only)
{
    copy_drive d;
    put_fixture(d);
    time_t before = time(nullptr);
    run_detached(d, c_args("COPY A.TXT C.TXT"), "");
    run_detached(d, c_args("COPY A.TXT+B.TXT J.TXT"), "");
    run_detached(d, c_args("COPY *.TXT D:\\"), "", {{"TALMORA_DRIVES", "C=" + d.root + ";D=" + d.other}});
    EXPECT_EQ(d.mtime("C.TXT"), a_time);
    EXPECT_GE(d.mtime("J.TXT"), before - 2); // joined: the time of the copy
    struct stat st = {};
    ASSERT_EQ(stat((d.other + "/Z.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, a_time + 4);
}

// One host file under two names is one file: message 33 and nothing cut.
TEST(copy, a_destination_reached_under_two_names_is_the_source)
{
    copy_drive d;
    put_fixture(d);
    d.write("Long Name.txt", "long\r\n");
    struct {
        std::string line, err;
    } cases[] = {
        {"COPY A.TXT D:\\A.TXT", "File cannot be copied onto itself. - 'D:\\A.TXT'\r\n"},
        {"COPY D:\\A.TXT a.txt", "File cannot be copied onto itself. - 'a.txt'\r\n"},
        {"COPY LONGNA~1.TXT \"Long Name.txt\"", "File cannot be copied onto itself. - 'Long Name.txt'\r\n"},
        {"COPY *.TXT D:\\", "File cannot be copied onto itself. - 'D:\\A.TXT'\r\n"},
    };
    for (const auto &c : cases) {
        shell_result r = run_detached(d, c_args(c.line), "", {{"TALMORA_DRIVES", "C=" + d.root + ";D=" + d.root}});
        EXPECT_EQ(r.err, c.err) << c.line;
        EXPECT_EQ(d.read("A.TXT"), "alpha\r\n") << c.line;
        EXPECT_EQ(d.read("Long Name.txt"), "long\r\n") << c.line;
    }
}

// The host calls of kind in a run (its TALMORA_FAULT_COUNTS report).
long call_count(const std::string &report, const std::string &kind)
{
    std::ifstream in(report);
    std::string name;
    long n = 0;
    while (in >> name >> n)
        if (name == kind) return n;
    return -1;
}

bool file_is(const std::string &path, const std::string &bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return got == bytes;
}

// A full disk is found before any data moves; a failure part-way keeps the
// old destination and leaves no new file.
TEST(copy, failures_keep_the_old_destination)
{
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
    const std::string old_bytes = "old contents\r\n";
    struct {
        const char *name;
        std::string drive_words;
        const char *fault_kind; // the host call that fails, counted back from the end of a good run
        long from_end;
        std::string line, err;
    } cases[] = {
        {"full disk, new file", ",full", nullptr, 0, "COPY BIG.BIN D:\\NEW.BIN",
         "Unable to write to file 'D:\\NEW.BIN';\r\nprobably disc full? (200000 bytes required)\r\n"},
        {"full disk, old file", ",full", nullptr, 0, "COPY BIG.BIN D:\\OLD.BIN",
         "Unable to write to file 'D:\\OLD.BIN';\r\nprobably disc full? (200000 bytes required)\r\n"},
        {"little free space", ",free=1000", nullptr, 0, "COPY BIG.BIN D:\\OLD.BIN",
         "Unable to write to file 'D:\\OLD.BIN';\r\nprobably disc full? (200000 bytes required)\r\n"},
        {"a block write fails", "", "write", 2, "COPY BIG.BIN D:\\OLD.BIN", "Cannot write file 'D:\\OLD.BIN'\r\n"},
        {"the last block write fails", "", "write", 1, "COPY BIG.BIN D:\\OLD.BIN",
         "Cannot write file 'D:\\OLD.BIN'\r\n"},
        {"a block read fails", "", "read", 2, "COPY BIG.BIN D:\\OLD.BIN", "Cannot read file 'BIG.BIN'\r\n"},
        {"a text write fails", "", "write", 2, "COPY /A BIG.BIN D:\\OLD.BIN", "Cannot write file 'D:\\OLD.BIN'\r\n"},
        {"the old file cannot be removed", "", "unlink", 1, "COPY BIG.BIN D:\\OLD.BIN",
         "Cannot write file 'D:\\OLD.BIN'\r\n"},
        {"an append fails", "", "write", 2, "COPY D:\\OLD.BIN+BIG.BIN D:\\OLD.BIN",
         "Cannot write file 'D:\\OLD.BIN'\r\n"},
    };
    for (const auto &c : cases) {
        copy_drive d;
        d.write("BIG.BIN", big);
        const std::string old = d.other + "/OLD.BIN";
        std::map<std::string, std::string> env = {{"TALMORA_DRIVES", "C=" + d.root + ";D=" + d.other + c.drive_words}};
        if (c.fault_kind) {
            // A good run first, to count its host calls.
            std::ofstream(old, std::ios::binary) << old_bytes;
            env["TALMORA_FAULT_COUNTS"] = d.base + "/counts.txt";
            shell_result good = run_detached(d, c_args(c.line), "", env);
            ASSERT_EQ(good.err, "") << c.name;
            long n = call_count(d.base + "/counts.txt", c.fault_kind);
            ASSERT_GE(n, c.from_end) << c.name;
            env.erase("TALMORA_FAULT_COUNTS");
            env["TALMORA_FAULT"] = std::string(c.fault_kind) + ":" + std::to_string(n - c.from_end + 1) + ":EIO";
        }
        std::ofstream(old, std::ios::binary) << old_bytes;
        shell_result r = run_detached(d, c_args(c.line), "", env);
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(d.listing(d.other), "OLD.BIN") << c.name;
        EXPECT_TRUE(file_is(old, old_bytes)) << c.name;
    }
    // Without a fault the same copy goes through.
    copy_drive d;
    d.write("BIG.BIN", big);
    shell_result r =
        run_detached(d, c_args("COPY BIG.BIN D:\\OLD.BIN"), "", {{"TALMORA_DRIVES", "C=" + d.root + ";D=" + d.other}});
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(file_is(d.other + "/OLD.BIN", big));
}

// Lines read from standard input count as typed at the prompt: COPY asks
// before it overwrites, unless /Y (or COPYCMD) says not to.
TEST(copy, overwrite_question)
{
    const std::string question = "Overwrite 'B.TXT' (Yes/No/All/Quit) ? ";
    struct {
        const char *name;
        std::string input;
        std::map<std::string, std::string> env;
        bool asked;
        std::string b_after;
    } cases[] = {
        {"no keeps", "COPY A.TXT B.TXT\nn\n", {}, true, "beta\n"},
        {"yes copies", "COPY A.TXT B.TXT\ny\n", {}, true, "alpha\r\n"},
        {"Enter is yes", "COPY A.TXT B.TXT\n\r", {}, true, "alpha\r\n"},
        {"quit stops", "COPY A.TXT B.TXT\nq\n", {}, true, "beta\n"},
        {"end of input stops", "COPY A.TXT B.TXT\n", {}, true, "beta\n"},
        {"/Y does not ask", "COPY /Y A.TXT B.TXT\n", {}, false, "alpha\r\n"},
        {"COPYCMD=/Y does not ask", "COPY A.TXT B.TXT\n", {{"COPYCMD", "/Y"}}, false, "alpha\r\n"},
        {"/-Y asks again", "COPY /-Y A.TXT B.TXT\nn\n", {{"COPYCMD", "/Y"}}, true, "beta\n"},
        {"COPYCMD's /A means nothing", "COPY A.TXT B.TXT\n", {{"COPYCMD", "/Y /A"}}, false, "alpha\r\n"},
    };
    for (const auto &c : cases) {
        copy_drive d;
        put_fixture(d);
        shell_result r = run_detached(d, {}, c.input, c.env);
        std::string out = after_banner(r.out);
        EXPECT_EQ(out.find(question) != std::string::npos, c.asked) << c.name << "\n" << out;
        EXPECT_EQ(d.read("B.TXT"), c.b_after) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST(copy, all_stops_further_questions)
{
    copy_drive d;
    put_fixture(d);
    std::filesystem::create_directory(d.root + "/SUB");
    for (const char *n : {"A.TXT", "B.TXT", "Z.TXT"}) d.write(std::string("SUB/") + n, "old");
    // "n" skips A.TXT, "a" copies B.TXT and Z.TXT without asking again
    shell_result r = run_detached(d, {}, "COPY *.TXT SUB\nna");
    std::string out = after_banner(r.out);
    EXPECT_NE(out.find("Overwrite 'SUB\\A.TXT'"), std::string::npos) << out;
    EXPECT_NE(out.find("Overwrite 'SUB\\B.TXT'"), std::string::npos) << out;
    EXPECT_EQ(d.read("SUB/A.TXT"), "old");
    EXPECT_EQ(d.read("SUB/B.TXT"), "beta\n");
    EXPECT_EQ(d.read("SUB/Z.TXT"), "one\ntwo\x1Athree");
    EXPECT_EQ(out.find("Overwrite 'SUB\\Z.TXT'"), std::string::npos) << out;
}

// CON read as text until Ctrl-Z: the file ends with a Ctrl-Z only with /A.
TEST(copy, from_the_console)
{
    struct {
        const char *line;
        std::string bytes;
    } cases[] = {
        {"COPY CON NOTE.TXT", "hello\r\nworld\r\n"},
        {"COPY CON /A NOTE.TXT", "hello\r\nworld\r\n\x1A"},
        {"COPY CON /B NOTE.TXT", "hello\nworld\n\x1Arest\n"},
    };
    for (const auto &c : cases) {
        copy_drive d;
        shell_result r = run_detached(d, c_args(c.line), "hello\nworld\n\x1Arest\n");
        EXPECT_EQ(r.out, "CON => NOTE.TXT\r\n") << c.line;
        EXPECT_EQ(r.err, "") << c.line;
        EXPECT_EQ(d.read("NOTE.TXT"), c.bytes) << c.line;
    }
}

// The progress line is for a console: redirected output never shows it.
TEST(copy, no_progress_on_redirected_output)
{
    copy_drive d;
    d.write("BIG.BIN", std::string(3 << 20, 'x'));
    shell_result r = run_detached(d, c_args("COPY BIG.BIN OUT.BIN"), "");
    EXPECT_EQ(r.out, "BIG.BIN => OUT.BIN\r\n");
    EXPECT_EQ(d.read("OUT.BIN").size(), size_t(3 << 20));
}

} // namespace
