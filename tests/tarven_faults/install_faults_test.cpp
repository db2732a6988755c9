// tarven install of a local package with a host call failing at every step
// in turn (n = 1, 2, ... up to the calls a fault-free run makes), once and as
// a full disk: what it reports installed is on disk whole, nothing on disk
// is half-written, and remove afterwards leaves the drive as it was.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "fault_counts.h"
#include "install_drive.h"

namespace {

const char *const launcher =
    "@ECHO OFF\r\nREM TARVEN link file\r\nC:\\TALM\\bin\\flt.exe %1 %2 %3 %4 %5 %6 %7 %8 %9\r\n";

// The archiver command that makes FLT.ZIP (deflate, stored, LZMA members).
struct InstallFaults : ::testing::TestWithParam<const char *> {
    install_drive drive;
    std::map<std::string, std::string> whole; // host path below c/TALM -> its content when installed
    std::vector<std::string> before;

    void SetUp() override
    {
        std::string program(90000, '\0');
        uint32_t x = 1;
        for (size_t i = 0; i < program.size(); i++) {
            x = x * 1103515245u + 12345u;
            program[i] = (i / 64) % 2 ? char('a' + i % 26) : char(x >> 24);
        }
        std::string readme;
        for (int i = 0; i < 400; i++) readme += "line " + std::to_string(i) + " of the manual\r\n";
        const std::string lsm = "Begin3\r\nTitle: flt\r\nVersion: 1.0\r\nEnd\r\n";
        drive.write("src/appinfo/flt.lsm", lsm);
        drive.write("src/bin/flt.exe", program);
        drive.write("src/doc/flt/readme.txt", readme);
        drive.write("src/links/flt.bat", "bin\\flt.exe\r\n");
        std::string archiver = GetParam();
        if (archiver.rfind("7z", 0) == 0) {
            archiver = seven_zip();
            ASSERT_FALSE(archiver.empty()) << "7-Zip is missing";
            archiver += " a -tzip -mm=LZMA -bso0 -bsp0";
        }
        ASSERT_TRUE(drive.shell("src", archiver + " '" + drive.c + "/FLT.ZIP' appinfo bin doc links"));
        whole = {{"appinfo/flt.lsm", lsm},
                 {"BIN/flt.exe", program},
                 {"doc/flt/readme.txt", readme},
                 {"links/flt.bat", launcher}};
        before = installed_tree();
    }

    // What is below C:\TALM apart from the packages directory (which stays).
    std::vector<std::string> installed_tree() const
    {
        std::vector<std::string> t = drive.tree("c/TALM");
        std::erase(t, "packages");
        return t;
    }

    // Runs the install under the fault and checks what it left; returns its output.
    std::string install_under(const std::string &fault)
    {
        tarven_result r = run_tarven(drive, {"install", "C:\\FLT.ZIP"}, {"TALMORA_FAULT=" + fault});
        // Every member file on disk is whole, whether reported or not.
        for (const auto &[rel, content] : whole)
            if (drive.exists("c/TALM/" + rel)) {
                EXPECT_TRUE(drive.read("c/TALM/" + rel) == content) << rel << " is not whole";
            }
        // Every member reported extracted is on disk.
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            size_t arrow = line.find(" -> ");
            if (line.rfind(" ", 0) != 0 || arrow == std::string::npos) continue;
            std::string member = line.substr(1, arrow - 1);
            bool found = false;
            for (const auto &[rel, content] : whole) {
                std::string lower = rel;
                for (char &ch : lower) ch = ch == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(ch)));
                if (lower == member) found = drive.exists("c/TALM/" + rel);
            }
            EXPECT_TRUE(found) << member << " reported installed but missing";
        }
        return r.out;
    }

    void remove_and_compare(const std::string &fault)
    {
        run_tarven(drive, {"remove", "flt"});
        EXPECT_EQ(installed_tree(), before) << "left behind after " << fault;
    }
};

TEST_P(InstallFaults, every_step_fails_in_turn)
{
    std::map<std::string, long> counts;
    std::string baseline = run_counting(drive, {"install", "C:\\FLT.ZIP"}, counts);
    ASSERT_NE(baseline.find("4 files extracted, 0 errors."), std::string::npos) << baseline;
    remove_and_compare("no fault");

    const struct {
        const char *call, *mode;
    } faults[] = {
        {"write", ":ENOSPC"}, {"write", ":ENOSPC:persist"}, {"write", ":EIO"}, {"read", ":EIO"}, {"open", ":EACCES"},
        {"close", ":EIO"},    {"mkdir", ":EACCES"},
    };
    for (const auto &[call, mode] : faults) {
        ASSERT_GT(counts[call], 0) << call;
        // How many directory reads a run makes depends on how fresh the
        // directories are: a few steps more than the count, then one far past.
        for (long n = 1; n <= counts[call] + 8; n++) {
            std::string fault = call + (":" + std::to_string(n)) + mode;
            SCOPED_TRACE(fault);
            install_under(fault);
            remove_and_compare(fault);
            if (HasFailure()) return;
        }
        EXPECT_EQ(install_under(call + std::string(":1000000") + mode), baseline);
        remove_and_compare("a fault never met");
    }
}

INSTANTIATE_TEST_SUITE_P(archivers, InstallFaults, ::testing::Values("zip -q -r", "zip -q -r -0", "7z LZMA"),
                         [](const auto &info) {
                             return std::string(info.index == 0 ? "deflate" : info.index == 1 ? "stored" : "lzma");
                         });

} // namespace
