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

} // namespace
