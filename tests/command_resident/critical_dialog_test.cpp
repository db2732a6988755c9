// The critical-error dialog as a user meets it, on the headless console:
// keys from a script, the dialog on standard error (the console handle),
// and what each answer leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "shell_run.h"

namespace {

const std::string not_ready = "Error reading from drive B: FAT area: drive not ready\n\r"
                              "(A)bort, (R)etry, (F)ail? ";
const std::string halt_text = "\r\n\aCannot terminate permanent Veskard instance\r\n"
                              "System halted ... reboot or power off now";

// A shell run on the headless console with B: a floppy drive without a
// disk; keys are the lines of the key script.
shell_result run_with_keys(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input,
                           const std::string &keys, std::map<std::string, std::string> env = {})
{
    std::string script = drive.base + "/keys.txt";
    std::ofstream(script) << keys;
    env.emplace("TALMORA_DRIVES", "C=" + drive.root + ";B=" + drive.base + "/floppy,floppy");
    env.emplace("TALMORA_CONSOLE", "headless");
    env.emplace("TALMORA_KEYS", script);
    env.emplace("TALMORA_SCREEN_DUMP", drive.base + "/screen.txt");
    return run_shell(drive, args, input, env);
}

TEST(critical_dialog, answers_to_a_drive_that_is_not_ready)
{
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string input, keys;
        int code;
        std::string err;
    } cases[] = {
        {"a key of no allowed answer rings the bell, then Fail fails the command",
         {},
         "DIR B:\nECHO goes on\n",
         "text i\ntext x\ntext f\n",
         0,
         not_ready + "\a\a\n\rFile not found. - 'B:'\r\n"},
        {"upper case answers as lower case",
         {},
         "DIR B:\n",
         "text F\n",
         0,
         not_ready + "\n\rFile not found. - 'B:'\r\n"},
        {"Abort ends a /C shell with exit code 255", {"/C", "DIR", "B:"}, "", "text a\n", 255, not_ready + "\n\r"},
        {"/F answers Fail without a dialog", {"/F", "/C", "DIR", "B:"}, "", "", 0, "File not found. - 'B:'\r\n"},
    };
    for (const auto &c : cases) {
        shell_drive drive;
        shell_result r = run_with_keys(drive, c.args, c.input, c.keys);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(r.out.find("Error"), std::string::npos) << c.what << ": the dialog is not on standard output";
        if (c.input.find("goes on") != std::string::npos) {
            EXPECT_NE(r.out.find("\r\ngoes on\r\n"), std::string::npos) << c.what << ": " << r.out;
        }
    }
}

// A permanent shell cannot end: Abort in its own command halts the machine.
TEST(critical_dialog, abort_in_a_permanent_shell_halts)
{
    shell_drive drive;
    drive.write("AUTOEXEC.BAT", "@ECHO OFF\r\n");
    shell_result r = run_with_keys(drive, {"/P"}, "DIR B:\nECHO never\n", "text a\n");
    EXPECT_EQ(r.code, 255);
    EXPECT_EQ(r.err, not_ready + "\n\r");
    ASSERT_GE(r.out.size(), halt_text.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - halt_text.size()), halt_text);
    EXPECT_EQ(r.out.find("never"), std::string::npos);
}

// A printer out of paper: the device template with the device's name.
TEST(critical_dialog, printer_out_of_paper_names_the_device)
{
    shell_drive drive;
    shell_result r =
        run_with_keys(drive, {}, "ECHO paper > PRN\nECHO after\n", "text r\ntext f\n", {{"TALMORA_PRN", "paperout"}});
    const std::string dialog = "Error writing to device PRN: printer out of paper\n\r(A)bort, (R)etry, (F)ail? ";
    // Retry meets the same error again; Fail gives the write up
    EXPECT_EQ(r.err.substr(0, 2 * (dialog.size() + 2)), dialog + "\n\r" + dialog + "\n\r") << r.err;
    EXPECT_NE(r.out.find("\r\nafter\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.code, 0);

    // Abort ends the shell with code 255; the output still held is written
    // as it ends, meets the same error, and an Abort then only fails it
    r = run_with_keys(drive, {}, "ECHO paper > PRN\nECHO never\n", "text a\ntext a\n", {{"TALMORA_PRN", "paperout"}});
    EXPECT_EQ(r.code, 255);
    EXPECT_EQ(r.err, dialog + "\n\r" + dialog + "\n\r");
    EXPECT_EQ(r.out.find("never"), std::string::npos) << r.out;
}

} // namespace
