// File descriptions from the listed directory's DESCRIPT.ION: each line a
// file name, white space and the description.
#include <strings.h>

#include "dir_descriptions.h"
#include "dir_state.h"
#include "talmora/crt.h"

namespace {

constexpr size_t field_length = 127;
constexpr size_t piece_length = 35, piece_search_from = 18;
constexpr int description_column = 44;

constexpr int end_of_transmission = 0x04, end_of_file_mark = 0x1A;

bool ends_field(int c)
{
    return c == '\r' || c == '\n' || c == end_of_transmission || c == end_of_file_mark || c == EOF;
}
bool is_white(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Word mode: white space skipped, the word up to white space or an end of
// line. Line mode: blanks skipped, the rest of the line. The character that
// ended the field is consumed.
std::string descript_read_field(crt::FILE *f, bool word_mode, int &ended_by)
{
    int c = crt::fgetc(f);
    if (word_mode)
        while (is_white(c) || c == '\r' || c == '\n') c = crt::fgetc(f);
    else
        while (is_white(c)) c = crt::fgetc(f);
    std::string field;
    while (!ends_field(c) && !(word_mode && is_white(c))) {
        if (field.size() < field_length) field += char(c);
        c = crt::fgetc(f);
    }
    ended_by = c;
    return field;
}

void skip_line(crt::FILE *f, int c)
{
    while (c != '\n' && c != EOF) c = crt::fgetc(f);
}

// The description on lines of at most 35 characters, broken at white space
// between the 19th and 36th character where there is some.
void show_pieces(const std::string &text)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t left = text.size() - at, len = left;
        if (left > piece_length - 1) {
            len = piece_length;
            for (size_t p = piece_length; p >= piece_search_from; p--) {
                if (at + p < text.size() && is_white(static_cast<unsigned char>(text[at + p]))) {
                    len = p == piece_length ? p : p + 1;
                    break;
                }
            }
        }
        crt::printf("\n%*c%s", description_column, ' ', text.substr(at, len).c_str());
        dir_count_line();
        at += len;
        while (at < text.size() && is_white(static_cast<unsigned char>(text[at]))) at++;
    }
}

} // namespace

void descript_show(crt::FILE *descriptions, const std::string &name)
{
    if (!descriptions || name.empty() || name[0] == '.') return;
    crt::rewind(descriptions);
    for (;;) {
        int ended_by = 0;
        std::string word = descript_read_field(descriptions, true, ended_by);
        if (word.empty() && ended_by == EOF) return;
        if (strcasecmp(word.c_str(), name.c_str()) == 0) {
            if (ends_field(ended_by)) return; // a name alone
            show_pieces(descript_read_field(descriptions, false, ended_by));
            return;
        }
        skip_line(descriptions, ended_by);
    }
}
