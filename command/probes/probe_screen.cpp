// Test probe, run by the shell: writes the machine's text screen to the
// host file named by its argument, one line per row with trailing blanks
// cut, then "cursor ROW COLUMN".
#include <fstream>
#include <string>

#include "talmora/bios.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

constexpr uint16_t text_screen = 0xB800; // character and attribute per cell

} // namespace

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0 || argc < 2) return 1;
    unsigned columns = bios::columns(), rows = bios::rows();
    const uint8_t *cells = mem::at(mem::make_far(text_screen, 0), size_t(columns) * rows * 2);
    if (!cells) return 1;
    std::ofstream out(argv[1], std::ios::binary);
    for (unsigned r = 0; r < rows; r++) {
        std::string line;
        for (unsigned c = 0; c < columns; c++) line += char(cells[(r * columns + c) * 2]);
        line.erase(line.find_last_not_of(std::string(" \0", 2)) + 1);
        out << line << '\n';
    }
    out << "cursor " << unsigned(bios::cursor_row()) << ' ' << unsigned(bios::cursor_column()) << '\n';
    return 0;
}
