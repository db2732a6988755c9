// The packer as the build runs it: a sound source gives its C++ and header,
// a faulty one stops with the fault and writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One test's own directory, deleted with its contents when the object goes out of scope, also when
// an ASSERT returns early. Pass it by reference: a copy's destructor would delete the directory
// while the test still needs it.
struct scratch {
    std::string dir;
    scratch()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tplpack-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so base holds the real path only
        // after the call.
        dir = mkdtemp(base.data()) ? base : "";
    }
    ~scratch() { std::filesystem::remove_all(dir); }
};

const char sound[] = "template ok_box\nsize 4 1\nat 0 1\nflags shadow\nlegend\nd 1Fh\nchars\n|OK ·|\nattrs\n|dddd|\n"
                     "items\nbutton - 0 O 0 0 2 1 ok\nedit - 1 - 3 0 1 1 name\n";

int pack(const scratch &s, const std::string &file, const std::string &text, std::string &err)
{
    // The temporary stream closes at the end of this statement, so the whole source is on disk
    // before the command starts.
    std::ofstream(s.dir + "/" + file) << text;
    const std::string cmd = std::string("'") + TPLPACK_BIN + "' '" + s.dir + "/" + file + "' --cpp '" + s.dir
        + "/out.cpp' --header '" + s.dir + "/out.h' 2> '" + s.dir + "/err'";
    const int st = std::system(cmd.c_str());
    std::ifstream in(s.dir + "/err");
    std::stringstream ss;
    ss << in.rdbuf();
    err = ss.str();
    // A shell ended by a signal gives -1, which matches neither the 0 nor the 1 the tests expect.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(tplpack_run, a_sound_source_gives_its_record_and_item_indexes)
{
    scratch s;
    std::string err;
    ASSERT_EQ(pack(s, "ok_box.tpl", sound, err), 0) << err;
    std::ifstream cpp(s.dir + "/out.cpp"), h(s.dir + "/out.h");
    std::stringstream c, hh;
    c << cpp.rdbuf();
    hh << h.rdbuf();
    // Every byte the generated array holds.
    std::vector<unsigned> bytes;
    // Takes two hex digits after each 0x, so a 0x anywhere else in the generated text would add a
    // byte and fail the comparison.
    for (size_t at = c.str().find("0x"); at != std::string::npos; at = c.str().find("0x", at + 2))
        bytes.push_back(unsigned(std::stoul(c.str().substr(at + 2, 2), nullptr, 16)));
    const std::vector<unsigned> want = {0x4C, 0x00, 0x08, 0x00, 0x02, 0x00, 0x00, 0x01,
                                        0x04, 0x01, // 76 bytes: 16 + 32 + 8 + 4 + 16; shadow
                                        0x00, 0x00, 0x00, 0x4F, 0x00, 0x00, 0x02, 0x01, // the button
                                        0x04, 0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0x01, // the edit field, one data unit
                                        0xF0, 0x04, 0x1F,                               // attributes: a run
                                        0x4F, 0x4B, 0x20, 0xF0, 0x01, 0xFA}; // characters: FAh as a run of one
    EXPECT_EQ(bytes, want);
    EXPECT_NE(c.str().find("dialog_template tpl_ok_box = {bytes, sizeof bytes, \"ok_box\"};"), std::string::npos);
    // Item constants count from 0 in table order: the button is 0, the edit field 1.
    EXPECT_NE(hh.str().find("constexpr unsigned ok_box_name = 1;"), std::string::npos) << hh.str();
}

TEST(tplpack_run, a_faulty_source_stops_the_build_and_writes_nothing)
{
    scratch s;
    std::string err;
    std::string ragged = sound;
    ragged.replace(ragged.find("|OK ·|"), std::string("|OK ·|").size(), "|OK|");
    EXPECT_EQ(pack(s, "ok_box.tpl", ragged, err), 1);
    EXPECT_NE(err.find("ok_box.tpl:8: chars row is 2 wide, not 4\n"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(s.dir + "/out.cpp"));
    // The text is sound here; only the file name differs from the template's name.
    EXPECT_EQ(pack(s, "other_name.tpl", sound, err), 1);
    EXPECT_NE(err.find("the template's name (ok_box) is not the file's (other_name)"), std::string::npos) << err;
    // Both runs share the directory, so this covers the header for the two of them.
    EXPECT_FALSE(std::filesystem::exists(s.dir + "/out.h"));
}

} // namespace
