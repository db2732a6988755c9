// bin/tarven's start-up, dispatch and texts, run as a user would on a scratch drive.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tarven_run.h"

namespace {

// is_help compares this text byte for byte, and translated_messages repeats the lines its
// catalogue leaves in English, so a changed help line has to be changed there too. The library's
// version line follows the last line here and is checked apart, by its shape only.
const char help_actions[] = "Where action is one of the following:\n"
                            " search [string]   - Search net repositories for package containing 'string'\n"
                            " vsearch [string]  - Same as 'search', but prints also source repositories\n"
                            " install pkg       - Install the package 'pkg' (or local zip file)\n"
                            " install-nosrc pkg - Install the package 'pkg' (or local zip file) w/o sources\n"
                            " install-wsrc pkg  - Install the package 'pkg' (or local zip file) with sources\n"
                            " remove pkgname    - Remove the package 'pkgname'\n"
                            " listlocal [str]   - List all local (installed) packages containing 'str'\n"
                            " listfiles pkg     - List files owned by the package 'pkg'\n"
                            " checkupdates      - check for available updates of packages and display them\n"
                            " update [pkg]      - update 'pkg' to last version (or all packages if no arg)\n"
                            " dumpcfg           - print out the configuration loaded from the cfg file\n"
                            " license           - print out the license of this program\n"
                            "\n"
                            "TARVEN is linked against the Watt-32 version below:\n";

// Kept apart from the action list because translated_messages looks for this part alone in its
// last run.
const char help_head[] = "TARVEN v0.99.4 Copyright (C) 2026 The Talmora developers\n"
                         "This is a network package manager for Talmora.\n"
                         "\n"
                         "Usage: TARVEN action [parameters]\n"
                         "\n";

const char wrong_count[] = "Invalid number of arguments. Run tarven without any parameter for help.\n";

// A drive with an empty configuration file in its usual place.
struct configured_drive : scratch_drive {
    // With the default empty text the file exists, so start-up gets past the configuration check,
    // but no repository is set. Actions that need one then stop with the text checked in
    // no_repository.
    explicit configured_drive(const std::string &cfg = "") { write("TALM/BIN/TARVEN.CFG", cfg); }
};

// True when the output is the whole built-in help and exactly one further line. An output shorter
// than the head already fails the compare, so substr never starts past the end. For a version text
// "x\n" the size is 2 and the first line end is at 1, which passes; a lone "\n", a missing line
// end or a second line does not.
bool is_help(const std::string &out)
{
    std::string head = std::string(help_head) + help_actions;
    if (out.compare(0, head.size(), head) != 0) return false;
    std::string version = out.substr(head.size());
    // The kit's version text: one non-empty line.
    return version.size() > 1 && version.find('\n') == version.size() - 1;
}

TEST(tarven_front, help_for_no_word_and_unknown_words)
{
    configured_drive c;
    // The last case has an unknown word with too many parameters: it must give the help, not the
    // message about the argument count. No repository is configured either, so the help must not
    // depend on one.
    for (const std::vector<std::string> &args : {std::vector<std::string>{}, {"frobnicate"}, {"help", "x", "y"}}) {
        run_result r = run_tarven(c, args);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(is_help(r.out)) << r.out << r.err;
    }
}

TEST(tarven_front, argument_counts)
{
    configured_drive c;
    // The mixed-case words show that actions are matched without regard to case. showinstalled is
    // not in the help text but must be known as an action, or it would print the help here. Since
    // the configuration is empty, the exact match below also proves that the count is checked
    // before the search for repositories.
    static const std::vector<std::string> wrong[] = {
        {"SEARCH", "a", "b"},    {"vsearch", "a", "b"},       {"install"},   {"install", "a", "b"},
        {"install-nosrc"},       {"Install-Wsrc", "a", "b"},  {"remove"},    {"update", "a", "b"},
        {"listlocal", "a", "b"}, {"showinstalled", "a", "b"}, {"listfiles"}, {"dumpcfg", "x"},
        {"license", "x"},        {"checkupdates", "x"},
    };
    for (const auto &args : wrong) {
        run_result r = run_tarven(c, args);
        EXPECT_EQ(r.code, 0) << args[0];
        EXPECT_EQ(r.out, wrong_count) << args[0];
    }
}

TEST(tarven_front, environment_checks)
{
    configured_drive c;
    const std::string no_dosdir = "%DOSDIR% not set! You should make it point to the Talmora main directory.\n"
                                  "Example: SET DOSDIR=C:\\TALM\n";
    const std::string no_temp = "%TEMP% not set! You should make it point to a writeable directory.\n"
                                "Example: SET TEMP=C:\\TEMP\n";
    run_result r = run_tarven(c, {"search"}, {{"TEMP", ""}});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, no_temp);
    // With both variables empty only the DOSDIR message may appear, so DOSDIR is checked first.
    // The run has no action word, which shows that these checks also come before the help.
    r = run_tarven(c, {}, {{"DOSDIR", ""}, {"TEMP", ""}});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, no_dosdir);
}

TEST(tarven_front, missing_configuration_ends_every_command_with_5)
{
    scratch_drive c;
    // The configuration is read before the action is looked at: even license, which needs nothing
    // from it, and a search with too many parameters end with 5 here.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{}, {"license"}, {"remove", "foo"}, {"search", "a", "b"}}) {
        run_result r = run_tarven(c, args);
        EXPECT_EQ(r.code, 5);
        EXPECT_EQ(r.out, "Error: Could not open config file 'C:\\TALM\\bin\\tarven.cfg'!\n");
    }
    // The TARVEN.CFG variable replaces the default path, and the message names the file that was
    // tried. Once that file exists, the same setting must work.
    run_result r = run_tarven(c, {}, {{"TARVEN.CFG", "C:\\ETC\\MINE.CFG"}});
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.out, "Error: Could not open config file 'C:\\ETC\\MINE.CFG'!\n");
    c.write("ETC/MINE.CFG", "REPO C:\\MINE\n");
    r = run_tarven(c, {"dumpcfg"}, {{"TARVEN.CFG", "C:\\ETC\\MINE.CFG"}});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("\nC:\\MINE\\\n"), std::string::npos) << r.out;
}

TEST(tarven_front, dumpcfg_with_warnings)
{
    // Each line tests one rule. The path of games has its variable replaced, its slashes turned,
    // the doubled one dropped and a backslash added: D:\games/bin//x becomes D:\games\bin\x\. The
    // refused MAXCACHETIME leaves the default of 7200, and the overlong token costs only its own
    // line. Warnings count lines from 1. Directories are printed last one first, repositories in
    // file order, and the network one gets a slash at its end.
    configured_drive c("REPO C:\\PKGS\n"
                       "dir games %GAMESDIR%/bin//x\n"
                       "MAXCACHETIME 1209600\n"
                       "ABCDEFGHIJKLMNOP 1\n"
                       "DIR tools C:\\TOOLS\n"
                       "REPO http://127.0.0.1:1/repo\n");
    run_result r = run_tarven(c, {"DumpCfg"}, {{"GAMESDIR", "D:\\games"}});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "Warning: Ignored an illegal 'maxcachetime' value at line #3\n"
              "Warning: Config file token overflow on line #4\n"
              "maxcachetime: 7200 seconds\n"
              "installsources: 1\n"
              "\n"
              "tools -> C:\\TOOLS\\\n"
              "games -> D:\\games\\bin\\x\\\n"
              "\n"
              "The list of configured tarven repositories follows:\n"
              "C:\\PKGS\\\n"
              "http://127.0.0.1:1/repo/\n"
              "\n");
}

TEST(tarven_front, configuration_errors_end_with_5)
{
    // The two entries differ only in the final backslash, so they are equal only after it has been
    // added to the first. The line between them shows that duplicates need not be neighbours.
    configured_drive c("REPO C:\\PKGS\nINSTALLSOURCES 0\nREPO C:\\PKGS\\\n");
    run_result r = run_tarven(c, {"dumpcfg"});
    EXPECT_EQ(r.code, 5);
    EXPECT_EQ(r.out, "Error: repository 'C:\\PKGS\\' is listed twice!\n");
}

TEST(tarven_front, tcpip_starts_only_for_network_repositories)
{
    // Both runs are told to fail the TCP/IP start, so only a run that really attempts it can print
    // the error. The second one stops there with code 0 and without dumping anything.
    std::map<std::string, std::string> no_network = {{"TALMORA_TCPKIT_FAIL", "1"}};
    configured_drive local("REPO C:\\PKGS\nINSTALLSOURCES 0\n");
    run_result r = run_tarven(local, {"dumpcfg"}, no_network);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("maxcachetime: 7200 seconds\ninstallsources: 0\n", 0), 0u) << r.out;

    configured_drive net("REPO C:\\PKGS\nREPO http://127.0.0.1:1/\n");
    r = run_tarven(net, {"dumpcfg"}, no_network);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Error: TCP/IP initialization failed!\n");
}

TEST(tarven_front, no_repository)
{
    configured_drive c("# nothing yet\n");
    // A file with nothing but a comment counts as having no repository. The exact match shows that
    // no action prints anything of its own, and the code stays 0.
    for (const char *word : {"search", "dumpcfg", "checkupdates"}) {
        run_result r = run_tarven(c, {word});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out,
                  "No repository is configured. You need at least one.\n"
                  "You should place in your configuration file at least one entry of such form:\n"
                  "REPO http://packages.talmora.org/repo/\n"
                  "\n")
            << word;
    }
}

TEST(tarven_front, temp_write_test)
{
    configured_drive c("REPO C:\\PKGS\n");
    // TEMP is set here but names a directory that does not exist, which the check in
    // environment_checks cannot notice. The repository in the configuration keeps the runs from
    // stopping earlier, at the test for repositories.
    std::map<std::string, std::string> bad_temp = {{"TEMP", "C:\\NOWHERE"}};
    const std::string refused = "ERROR: Unable to write in the 'C:\\NOWHERE' directory. Check your %TEMP% variable.\n";
    for (const char *word : {"listlocal", "dumpcfg", "search"}) {
        run_result r = run_tarven(c, {word}, bad_temp);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, refused) << word;
    }
    // remove and license run before the test.
    EXPECT_EQ(run_tarven(c, {"remove", "foo"}, bad_temp).out, "Package foo is not installed, so not removed.\n");
    EXPECT_EQ(run_tarven(c, {"license"}, bad_temp).out.find("ERROR: Unable"), std::string::npos);

    // The proof is a file holding "TARVEN", made over whatever was there.
    c.write("TEMP/tarven.tmp", std::string(100, 'x'));
    // The old content is longer than the new one, so a file opened without being emptied would
    // keep a tail of x and fail the comparison. dumpcfg serves as an action that runs after the
    // write test.
    run_tarven(c, {"dumpcfg"});
    std::ifstream proof(c.root + "/TEMP/tarven.tmp", std::ios::binary);
    std::ostringstream bytes;
    bytes << proof.rdbuf();
    EXPECT_EQ(bytes.str(), "TARVEN");
}

TEST(tarven_front, low_memory_warning)
{
    configured_drive c;
    const std::string warning = "WARNING: Virtual memory too low. TARVEN might behave unreliably.\n";
    // The limit is 3 * 1024 * 1024 = 3145728 bytes: one byte less warns, exactly that much does
    // not. license is used because it needs neither a repository nor a writeable TEMP.
    run_result r = run_tarven(c, {"license"}, {{"TALMORA_DPMI_FREE", "3145727"}});
    EXPECT_EQ(r.out.rfind(warning, 0), 0u) << r.out;
    r = run_tarven(c, {"license"}, {{"TALMORA_DPMI_FREE", "3145728"}});
    EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
}

TEST(tarven_front, license)
{
    configured_drive c;
    run_result r = run_tarven(c, {"LICENSE"});
    EXPECT_EQ(r.code, 0);
    // Pieces from the start, the body and the last words are enough to notice a text that was cut
    // short.
    EXPECT_NE(r.out.find("Copyright (C) 2026 The Talmora developers\n"), std::string::npos);
    EXPECT_NE(r.out.find("Permission is hereby granted, free of charge"), std::string::npos);
    EXPECT_NE(r.out.find("SOFTWARE.\n"), std::string::npos);
}

TEST(tarven_front, translated_messages)
{
    configured_drive c("REPO C:\\PKGS\nfoo bar\nREPO\n");
    // The first directory of NLSPATH exists but holds no catalogue, so the search has to go on to
    // the second.
    c.write("A/README", "no catalogue here\n");
    // Spaces around a text are kept, while a CR at its end is dropped. "1.2 :" is no valid key, so
    // that line stays English, and of two entries for 1.3 the later wins. Lines are cut at 256
    // characters: "1.5:" and 252 letters fill one exactly, so "1.6:" is read as a new entry
    // without a line end before it. The last entry has no line end and writes its colon as an
    // escape.
    c.write("NLS/TARVEN.de",
            "# German texts\n"
            "1.0:Dies ist ein Netzwerk-Paketmanager fuer Talmora.\r\n"
            "1.1:  Aufruf:\\tTARVEN Aktion [Parameter]  \n"
            "1.2 :never used\n"
            "1.3:erste\n"
            "1.3:zweite\n"
            "no colon on this line\n"
            "7.8:Warnung: Unbekanntes Wort '%d' in Zeile #%s\n"
            "7.2:Warnung: Wort ohne Wert in Zeile #%d\n"
                + std::string("1.5:") + std::string(252, 'a') + "1.6:" + std::string(40, 'b')
                + "\n"
                  "1.9:Gelinkt mit\\x3a");
    // No TARVEN.de-AT exists, so the language has to be shortened to de to find the file.
    run_result r = run_tarven(c, {}, {{"LANG", "de-AT"}, {"NLSPATH", "C:\\A;C:\\NLS"}});
    EXPECT_EQ(r.code, 0);
    // Cuts off the last line, the library's version. Searching back from size - 2 skips the final
    // line end: for "a\nv\n" it finds the one at 1, and substr keeps "a\n".
    EXPECT_EQ(r.out.substr(0, r.out.rfind('\n', r.out.size() - 2) + 1),
              "Warning: Unknown token 'foo' at line #2\n" // the translation's conversions differ
              "Warnung: Wort ohne Wert in Zeile #3\n"
              "TARVEN v0.99.4 Copyright (C) 2026 The Talmora developers\n"
              "Dies ist ein Netzwerk-Paketmanager fuer Talmora.\n"
              "\n"
              "  Aufruf:\tTARVEN Aktion [Parameter]  \n"
              "\n"
              "Where action is one of the following:\n"
              "zweite\n"
              " vsearch [string]  - Same as 'search', but prints also source repositories\n"
                  + std::string(252, 'a') + "\n"
                  + " install-nosrc pkg - Install the package 'pkg' (or local zip file) w/o sources\n"
                    " install-wsrc pkg  - Install the package 'pkg' (or local zip file) with sources\n"
                  + std::string(40, 'b') + "\n"
                  + " listlocal [str]   - List all local (installed) packages containing 'str'\n"
                    " listfiles pkg     - List files owned by the package 'pkg'\n"
                    " checkupdates      - check for available updates of packages and display them\n"
                    " update [pkg]      - update 'pkg' to last version (or all packages if no arg)\n"
                    " dumpcfg           - print out the configuration loaded from the cfg file\n"
                    " license           - print out the license of this program\n"
                    "\n"
                    "Gelinkt mit:\n");

    // Without LANG the built-in texts are used.
    r = run_tarven(c, {}, {{"NLSPATH", "C:\\NLS"}});
    // This uses find and not a prefix test, because the two configuration warnings are printed
    // before the help.
    EXPECT_NE(r.out.find(help_head), std::string::npos) << r.out;
}

} // namespace
