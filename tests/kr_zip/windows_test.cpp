// The zip code's own window on the headless console: the "Local File
// Header" of a member, its fields as the local header holds them and the
// attributes the listing gave it.
#include <gtest/gtest.h>

#include "zip_drive.h"

namespace {

TEST(zip_windows, the_local_file_header_window_shows_the_member)
{
    zip_drive d;
    d.put("lines.txt", d.sh_out("seq 1 100"));
    ASSERT_EQ(d.python(R"(
import zipfile
with zipfile.ZipFile('a.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('pad.txt', 'x' * 10)
    i = zipfile.ZipInfo('sub/lines.txt', (2020, 5, 6, 7, 8, 10))
    i.create_system = 0
    i.external_attr = 0x23
    i.compress_type = zipfile.ZIP_STORED
    z.writestr(i, open('lines.txt', 'rb').read())
)"),
              0);
    d.scratch.put("keys", "wait 10\ndump\nkey Esc\n");
    harness_run r = d.harness({"zip-info", "C:\\a.zip", "sub/lines.txt"},
                              "TALMORA_CONSOLE=headless TALMORA_KEYS=" + d.scratch.host("keys")
                                  + " TALMORA_SCREEN_DUMP=" + d.scratch.host("dump"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dump = d.scratch.get("dump");
    const std::string screen = dump.substr(0, dump.find("--- attributes"));
    for (const char *line :
         {"Local File Header", "Name:  sub/lines.txt", "Signature . . . . . . . :  04034B50",
          "Version needed  . . . . :  0014", "Compression method  . . :  0000", "Last mod file time  . . :  3905",
          "Last mod file date  . . :  50A6", "Uncompressed size . . . :  00000124              292",
          "File name length  . . . :  000D                   13",
          "Attributes  . . . . . . :  8023           [x] Read only",
          "Local header offset . . :  0000002A       [x] Hidden", "[ ] System", "[x] Archive"})
        EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
}

TEST(zip_windows, the_crc_error_dialog_keeps_the_file_or_gives_it_up)
{
    zip_drive d;
    d.put("lines.txt", d.sh_out("seq 1 3000"));
    ASSERT_EQ(d.sh("zip -q0 s.zip lines.txt"), 0);
    ASSERT_EQ(d.python(R"(
data = bytearray(open('s.zip', 'rb').read())
data[data.find(b'2999')] ^= 1
open('bad.zip', 'wb').write(data)
)"),
              0);
    struct key_case {
        const char *keys;
        int status;
        bool kept;
    } cases[] = {{"key Enter", 0, true}, {"key c", 0, true}, {"key Esc", 5, false}, {"key e", 5, false}};
    for (const key_case &c : cases) {
        SCOPED_TRACE(c.keys);
        d.sh("rm -rf out && mkdir out");
        d.scratch.put("keys", std::string("wait 10\ndump\n") + c.keys + "\n");
        d.scratch.put("dump", "");
        harness_run r = d.harness({"zip-extract", "C:\\bad.zip", "C:\\out", "--crc=dialog"},
                                  "TALMORA_CONSOLE=headless TALMORA_KEYS=" + d.scratch.host("keys")
                                      + " TALMORA_SCREEN_DUMP=" + d.scratch.host("dump"));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(d.exists("out/lines.txt"), c.kept);
        const std::string dump = d.scratch.get("dump");
        for (const char *line : {"UNZIP: CRC Error", "There was no error decompressing this file, but the",
                                 "CRC value is incorrect.", "Press Continue to ignore this error.", "Continue", "Exit"})
            EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    }
}

} // namespace
