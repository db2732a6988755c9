// The line is copied onto itself: quoted parts unchanged, a redirection
// and its file name dropped, '|' turned into the end of a stage.
#include "redirection.h"

#include "arguments.h"

// Makes one pass over the line from left to right, building a second string that replaces the
// caller's line only at the end, while file names and flags go into a separate record.
int is_redirect_char(int c) { return c == '<' || c == '>' || c == '|'; }

int parse_redirections(std::string &line, redirections &found)
{
    found = redirections{};
    std::string out;
    int stages = 1;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == quote_char) {
            size_t close = line.find(quote_char, i + 1);
            // An unclosed quote runs to the end of the line, so a '|' or '>' behind it stays plain
            // text.
            size_t end = close == std::string::npos ? line.size() : close + 1;
            out.append(line, i, end - i);
            i = end;
        } else if (c == '<' || c == '>') {
            i++;
            if (c == '>' && i < line.size() && line[i] == '>') {
                found.append = true;
                i++;
            }
            while (i < line.size() && is_delimiter(static_cast<unsigned char>(line[i]))) i++;
            size_t start = i;
            // The name also ends at the next redirection character: "a>b>c" reads b, then c.
            while (i < line.size() && !is_redirect_char(line[i]) && !is_delimiter(static_cast<unsigned char>(line[i])))
                i++;
            if (c == '<') {
                found.has_input = true;
                found.input = line.substr(start, i - start);
            } else {
                found.has_output = true;
                found.output = line.substr(start, i - start);
            }
        } else if (c == '|') {
            // "dir|sort" becomes "dir", NUL, "sort" with two stages; c_str() alone shows just the
            // first.
            out += '\0';
            stages++;
            i++;
        } else {
            out += c;
            i++;
        }
    }
    line = out;
    return stages;
}
