// Test probe, run by the shell: writes the machine's text screen to the
// host file named by its argument, one line per row with trailing blanks
// cut, then "cursor ROW COLUMN".
#include <fstream>
#include <string>
#include <vector>

#include "talmora/bios.h"
#include "talmora/bios_data.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0 || argc < 2) return 1;
    unsigned columns = bios::columns(), rows = bios::rows();
    std::vector<bios::cell> cells(size_t(columns) * rows);
    if (!mem::read_bytes(mem::make_far(bios::colour_text_seg, 0), cells.data(), cells.size() * sizeof(bios::cell)))
        return 1;
    std::ofstream out(argv[1], std::ios::binary);
    for (unsigned r = 0; r < rows; r++) {
        std::string line;
        for (unsigned c = 0; c < columns; c++) line += char(cells[r * columns + c].ch);
        line.erase(line.find_last_not_of(std::string(" \0", 2)) + 1);
        out << line << '\n';
    }
    out << "cursor " << unsigned(bios::cursor_row()) << ' ' << unsigned(bios::cursor_column()) << '\n';
    return 0;
}
