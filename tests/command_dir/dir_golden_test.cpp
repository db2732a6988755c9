// DIR and VOL over a fixture drive, compared byte for byte: every form,
// order and filter, descriptions, the long-name column and the totals.
#include <gtest/gtest.h>

#include <sstream>

#include "dir_fixture.h"

namespace {

// C:\ with files of fixed times, sizes and attributes, two directories and a DESCRIPT.ION.
void fill_fixture(const dir_drive &d)
{
    // Times go in as UTC and come out with the same hour in the expected rows: 17:00 here is
    // printed as 5:00p. The shell therefore has to see them as UTC, whatever zone the host is in.
    // This file also carries the only description long enough to wrap.
    d.file("README.TXT", 7, utc(2026, 5, 1, 17, 0));
    // Same day as README.TXT but sixteen hours earlier, so the two are told apart only by the time
    // of day: /O:-D puts README.TXT first, against the order of their names. The seven digits of
    // the size exercise both thousands separators, as 1,234,567.
    d.file("LETTER.DOC", 1234567, utc(2026, 5, 1, 1, 0));
    // The name does not fit 8.3, so the listings show it as LONGFI~1.TXT and only /LFN shows it in
    // full. The date checks that years count before months: under /OD 12-24-25 comes before
    // 03-03-26, which a comparison of the printed text would get wrong.
    d.file("Long File Name.txt", 42, utc(2025, 12, 24, 10, 30));
    // 0x26 is archive, system and hidden in the DOS attribute bits. The file is left out of a
    // plain DIR and appears as soon as an /A switch is given: /A and /A-D count 6 files and
    // 1,236,895 bytes, which is 100 more than the 1,236,795 without it. Its midnight time is
    // printed as 12:00a, not 0:00a.
    d.file("HIDDEN.SYS", 100, utc(2020, 1, 1, 0, 0), 0x26);
    // 0x21 is archive and read-only, and neither bit hides a file, so this one stays in the plain
    // listing. The leap day also checks the date conversion, and /4 prints its year in full, as
    // 02-29-2024.
    d.file("ARCHIVE.ZIP", 2048, utc(2024, 2, 29, 23, 59), 0x21);
    d.file("SUB/A.DAT", 10, utc(2026, 3, 3, 4, 0));
    // A name without an extension leaves the extension column blank, and noon is printed as
    // 12:00p.
    d.file("SUB/NOTES", 5, utc(2026, 3, 4, 12, 0));
    // Must come after the two files above: creating a file in a directory moves the directory's
    // modification time, and the 3:03a expected for SUB, and for the "." and ".." rows inside it,
    // would be lost.
    d.dir("SUB", utc(2026, 3, 3, 3, 3));
    // Stays empty, so under /S it shows only its "." and ".." rows and a count of 0 files and 0
    // bytes. It has the oldest time of the entries a plain DIR shows and so comes first under /OD,
    // ahead of the files, because directories are sorted among the files unless G is given.
    d.dir("BIN", utc(2021, 7, 7, 7, 7));
    // The names are in lower case and still have to match README.TXT and SUB. The line with a name
    // but no text must add no row below LETTER.DOC, and the line for a file that does not exist
    // must show nowhere. This file is listed too: its text is 82 + 19 + 12 + 18 = 131 bytes with
    // the line ends, so any edit here changes its own row, the byte totals and possibly its place
    // under /O-S.
    d.text("DESCRIPT.ION",
           "readme.txt  This file explains the fixture drive and carries a long description.\r\n"
           "SUB  Subdirectory\r\n"
           "letter.doc\r\n"
           "missing.txt gone\r\n",
           utc(2026, 6, 1, 9, 0));
    // Comes last because each entry created above moves the modification time of the directory
    // that holds it. None of the expected listings prints this time: the ".." rows in BIN and SUB
    // carry the time of the subdirectory itself.
    set_time(d.c.root, utc(2026, 1, 1, 0, 0));
}

// Runs one command line in a shell of its own and returns all it printed as one string for the
// comparison. The exit code is not part of the result. The table below gives only the line and
// leaves env and input empty.
std::string dir_output(const dir_drive &d, const std::string &line, const std::map<std::string, std::string> &env = {},
                       const std::string &input = "")
{
    // With /C the shell runs the words that follow as one command and ends, so no prompt or banner
    // gets into the output.
    std::vector<std::string> args{"/C"};
    // The line is cut at white space and nothing else: "DIR /LFN /ON" becomes /C, DIR, /LFN, /ON.
    // Quotes have no meaning here, so a quoted name with a blank in it would arrive as two
    // arguments.
    std::istringstream in(line);
    for (std::string w; in >> w;) args.push_back(w);
    shell_result r = run_shell(d.c, args, input, d.env(env));
    // Error output is put behind the standard output with a mark in front. No expected text
    // contains that mark, so a case fails if the shell writes anything to standard error, even
    // when the listing itself is right.
    return r.out + (r.err.empty() ? "" : "<err>" + r.err);
}

// The label, serial number and free bytes are written out in the expected texts, so they have to
// be the same on every host and cannot come from the real disk.
TEST(dir_golden, forms_orders_and_filters)
{
    // One drive serves all the cases. That works because DIR and VOL only read; a case that
    // changed a file would alter the expected output of the cases after it.
    dir_drive d;
    fill_fixture(d);
    // Sort cases also fix how ties fall: equal keys go by ascending name, even when the key itself
    // is reversed. Under /O-S, BIN comes before SUB at the end, and under /OE the two names
    // without an extension come first and LONGFI~1.TXT comes before README.TXT. The dir(s) count
    // includes the "." and ".." rows, so /S gives 6: BIN, SUB and two rows in each of them.
    struct {
        // The pieces of out join into one text in which trailing blanks count: /W pads each name
        // to 15 characters, five to a row, so seven entries make rows of five and two, and /LFN
        // leaves a blank behind the long name. A wrapped description keeps the blank at which it
        // was broken.
        const char *line, *out;
    } cases[] = {
        {"DIR",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p\r\n"
         "BIN             <DIR>       07-07-21  7:07a\r\n"
         "DESCRIPT ION           131  06-01-26  9:00a\r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "SUB             <DIR>       03-03-26  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /W",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "ARCHIVE.ZIP    [BIN]          DESCRIPT.ION   LETTER.DOC     LONGFI~1.TXT   \r\n"
         "README.TXT     [SUB]          \r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /B",
         "ARCHIVE.ZIP\r\n"
         "BIN\r\n"
         "DESCRIPT.ION\r\n"
         "LETTER.DOC\r\n"
         "LONGFI~1.TXT\r\n"
         "README.TXT\r\n"
         "SUB\r\n"},
        {"DIR /S",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         "\r\n"
         "Directory of C:\\\r\n"
         "\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p\r\n"
         "BIN             <DIR>       07-07-21  7:07a\r\n"
         "DESCRIPT ION           131  06-01-26  9:00a\r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "SUB             <DIR>       03-03-26  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "\r\n"
         "Directory of C:\\BIN\r\n"
         "\r\n"
         ".               <DIR>       07-07-21  7:07a\r\n"
         "..              <DIR>       07-07-21  7:07a\r\n"
         "         0 file(s)              0 bytes\r\n"
         "\r\n"
         "Directory of C:\\SUB\r\n"
         "\r\n"
         ".               <DIR>       03-03-26  3:03a\r\n"
         "..              <DIR>       03-03-26  3:03a\r\n"
         "A        DAT            10  03-03-26  4:00a\r\n"
         "NOTES                    5  03-04-26 12:00p\r\n"
         "         2 file(s)             15 bytes\r\n"
         "\r\n"
         "Total files listed:\r\n"
         "         7 file(s)      1,236,810 bytes\r\n"
         "         6 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /L /ON",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "archive  zip         2,048  02-29-24 11:59p\r\n"
         "bin             <DIR>       07-07-21  7:07a\r\n"
         "descript ion           131  06-01-26  9:00a\r\n"
         "letter   doc     1,234,567  05-01-26  1:00a\r\n"
         "longfi~1 txt            42  12-24-25 10:30a\r\n"
         "readme   txt             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "sub             <DIR>       03-03-26  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /LFN /ON",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p ARCHIVE.ZIP \r\n"
         "BIN             <DIR>       07-07-21  7:07a BIN \r\n"
         "DESCRIPT ION           131  06-01-26  9:00a DESCRIPT.ION \r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a LETTER.DOC \r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a Long File Name.txt \r\n"
         "README   TXT             7  05-01-26  5:00p README.TXT \r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "SUB             <DIR>       03-03-26  3:03a SUB \r\n"
         "                                            Subdirectory\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /O:-D",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "DESCRIPT ION           131  06-01-26  9:00a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a\r\n"
         "SUB             <DIR>       03-03-26  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p\r\n"
         "BIN             <DIR>       07-07-21  7:07a\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /OD",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "BIN             <DIR>       07-07-21  7:07a\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "SUB             <DIR>       03-03-26  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "DESCRIPT ION           131  06-01-26  9:00a\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /OGN",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "BIN             <DIR>       07-07-21  7:07a\r\n"
         "SUB             <DIR>       03-03-26  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p\r\n"
         "DESCRIPT ION           131  06-01-26  9:00a\r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /O-G",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p\r\n"
         "DESCRIPT ION           131  06-01-26  9:00a\r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "BIN             <DIR>       07-07-21  7:07a\r\n"
         "SUB             <DIR>       03-03-26  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /A-D /ON",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p\r\n"
         "DESCRIPT ION           131  06-01-26  9:00a\r\n"
         "HIDDEN   SYS           100  01-01-20 12:00a\r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "         6 file(s)      1,236,895 bytes\r\n"
         "         0 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /AH",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "HIDDEN   SYS           100  01-01-20 12:00a\r\n"
         "         1 file(s)            100 bytes\r\n"
         "         0 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /A /ON",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "ARCHIVE  ZIP         2,048  02-29-24 11:59p\r\n"
         "BIN             <DIR>       07-07-21  7:07a\r\n"
         "DESCRIPT ION           131  06-01-26  9:00a\r\n"
         "HIDDEN   SYS           100  01-01-20 12:00a\r\n"
         "LETTER   DOC     1,234,567  05-01-26  1:00a\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "SUB             <DIR>       03-03-26  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "         6 file(s)      1,236,895 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR /B /S",
         "C:\\ARCHIVE.ZIP\r\n"
         "C:\\BIN\r\n"
         "C:\\DESCRIPT.ION\r\n"
         "C:\\LETTER.DOC\r\n"
         "C:\\LONGFI~1.TXT\r\n"
         "C:\\README.TXT\r\n"
         "C:\\SUB\r\n"
         "C:\\SUB\\A.DAT\r\n"
         "C:\\SUB\\NOTES\r\n"},
        {"DIR /OE /B",
         "BIN\r\n"
         "SUB\r\n"
         "LETTER.DOC\r\n"
         "DESCRIPT.ION\r\n"
         "LONGFI~1.TXT\r\n"
         "README.TXT\r\n"
         "ARCHIVE.ZIP\r\n"},
        {"DIR /O-S /B",
         "LETTER.DOC\r\n"
         "ARCHIVE.ZIP\r\n"
         "DESCRIPT.ION\r\n"
         "LONGFI~1.TXT\r\n"
         "README.TXT\r\n"
         "BIN\r\n"
         "SUB\r\n"},
        {"DIR SUB",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\SUB\r\n"
         "\r\n"
         ".               <DIR>       03-03-26  3:03a\r\n"
         "..              <DIR>       03-03-26  3:03a\r\n"
         "A        DAT            10  03-03-26  4:00a\r\n"
         "NOTES                    5  03-04-26 12:00p\r\n"
         "         2 file(s)             15 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
        {"DIR *.TXT",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "LONGFI~1 TXT            42  12-24-25 10:30a\r\n"
         "README   TXT             7  05-01-26  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "         2 file(s)             49 bytes\r\n"
         "         0 dir(s)       1,048,576 bytes free\r\n"},
        {"VOL",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"},
        {"DIR /4",
         " Volume in drive C is SYSTEM\r\n"
         " Volume Serial Number is 1234-ABCD\r\n"
         " Directory of C:\\\r\n"
         "\r\n"
         "ARCHIVE  ZIP         2,048  02-29-2024 11:59p\r\n"
         "BIN             <DIR>       07-07-2021  7:07a\r\n"
         "DESCRIPT ION           131  06-01-2026  9:00a\r\n"
         "LETTER   DOC     1,234,567  05-01-2026  1:00a\r\n"
         "LONGFI~1 TXT            42  12-24-2025 10:30a\r\n"
         "README   TXT             7  05-01-2026  5:00p\r\n"
         "                                            This file explains the fixture \r\n"
         "                                            drive and carries a long \r\n"
         "                                            description.\r\n"
         "SUB             <DIR>       03-03-2026  3:03a\r\n"
         "                                            Subdirectory\r\n"
         "         5 file(s)      1,236,795 bytes\r\n"
         "         2 dir(s)       1,048,576 bytes free\r\n"},
    };
    // The left side is a std::string, so the texts are compared by content and not by pointer.
    // EXPECT lets the loop go on after a mismatch, so one run reports every failing case, each
    // with its command line.
    for (const auto &k : cases) EXPECT_EQ(dir_output(d, k.line), k.out) << k.line;
}

} // namespace
