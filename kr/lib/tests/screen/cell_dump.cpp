/*
 * Turns a cell buffer into text and compares such text with stored fixtures. The dump has two
 * parts, characters as UTF-8 and then attributes as two hex digits per cell, split by a marker
 * line. Tests pass it, or any other text, to the comparison, which returns a gtest result carrying
 * the path and the actual text on a mismatch. Changing the dump's layout invalidates the fixtures
 * made from it.
 */
#include <gtest/gtest.h>

#include "cell_dump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "glyphs.h"

std::string dump_cells(const cell_buffer &b)
{
    std::string out;
    for (unsigned r = 0; r < b.rows; r++) {
        std::string line;
        for (unsigned c = 0; c < b.width; c++) {
            char utf8[4], *p = utf8;
            console::put_utf8(p, console::glyph(b.cells[size_t(r) * b.width + c].ch));
            line.append(utf8, size_t(p - utf8));
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // Trailing blanks are gone from the character rows, so only the attribute rows show the
        // full width.
        out += line + "\n";
    }
    out += "--- attributes\n";
    for (unsigned r = 0; r < b.rows; r++) {
        for (unsigned c = 0; c < b.width; c++) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", b.cells[size_t(r) * b.width + c].attr);
            out += hex;
        }
        out += "\n";
    }
    return out;
}

::testing::AssertionResult matches_golden(const std::string &name, const std::string &text)
{
    // A bare name is a fixture of the screen's tests; "folder/golden/name" one of another folder's.
    const std::string tests = std::string(TALMORA_SOURCE_DIR) + "/kr/lib/tests/";
    const std::string path = tests + (name.find('/') == std::string::npos ? "screen/golden/" + name : name);
    // Being set is enough; the variable's value is not looked at, and nothing is compared.
    if (std::getenv("KR_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "no fixture " << path;
    std::stringstream ss;
    ss << in.rdbuf();
    if (ss.str() == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path << ":\n" << text;
}
