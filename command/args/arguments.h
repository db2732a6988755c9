// Argument and switch parsing shared by the internal commands, the shell's
// own command line and the batch interpreter: character classes, word
// boundaries that respect quotes and the switch character, and one switch
// parser that calls the command's own switch handler.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- character classes ------------------------------------------------------

bool is_blank(unsigned char c);     // space, tab, LF, VT, FF, CR
bool is_control(unsigned char c);   // 0-31 and 127
bool is_delimiter(unsigned char c); // blank, control, ',', ';', '='
constexpr char quote_char = '"';

// DOS 3700h's switch character, asked on every use: DL when AL came back 0,
// else '/'.
char switch_char();

// ---- words -------------------------------------------------------------------

const char *skip_delimiters(const char *text);
const char *skip_spaces(const char *text);
// As skip_delimiters, but a text that begins with the switch character is
// already at its word.
const char *skip_to_word_start(const char *text);
// End of the word starting at text: a switch word passes its leading switch
// characters; outside quotes a blank, control character, the switch
// character or (not in a switch word) one of ",;=" ends it.
const char *skip_to_word_end(const char *text);

// 1 and *text moved past keyword and the delimiters behind it when *text
// begins with the keyword (letters compared without case) followed by the
// end or a delimiter; else 0 and *text unchanged.
int match_keyword(const char **text, const char *keyword, size_t length);

// The range without its quote characters: pairs are removed and their
// contents kept; an unclosed quote is removed and the rest kept.
std::string unquote_copy(const char *start, const char *end);

void trim_trailing_delimiters(std::string &text);
void trim_trailing_blanks(std::string &text);
// Trailing blanks cut; the pointer to its first non-blank.
char *trim_blanks(char *text);
int is_blank_string(const char *text); // 1 for nullptr or only blanks

// First position outside quotes where separator begins, or with no
// separator where a delimiter stands; the text's end when there is none.
const char *find_operand_end(const char *text, const char *separator);

// ---- switches ------------------------------------------------------------------

// Results shared by the parsers and the switch handlers.
enum switch_result : int {
    switch_done = 0,
    switch_error = 1,     // reported already
    switch_no_memory = 4, // message 17 shown already
    switch_not_mine = 8,  // the word stays an ordinary argument
    switch_help_shown = 13,
};

enum switch_mode : int { mode_clear = -1, mode_plain = 0, mode_set = 1 };

// name: the switch text without the switch character, its sign prefix and
// suffix, cut before the first '=' or ':'; letter: the upper-cased name when
// it is one character long, else 0; value: after the first '=' or ':' or
// nullptr; context: the caller's pointer.
using switch_handler = int (*)(const char *name, char letter, int mode, const char *value, void *context);

// The help message a "/?" switch shows: the running command's, which the
// dispatcher sets around it (0: none, "/?" is then an ordinary switch).
void set_switch_help_id(uint16_t help_id);
uint16_t switch_help_id();

// -1 when text does not begin with the switch character, else the result.
int parse_switch(switch_handler handler, void *context, const char *text);

// The words of the line, each without its quotes.
std::vector<std::string> split_words(const char *line);

// The words with every consumed switch removed (their number in
// *switch_count when given). 0 with words filled; any other result (a
// message already shown) leaves words empty and the command stops.
int split_arguments(const char *line, switch_handler handler, void *context, std::vector<std::string> &words,
                    int *switch_count = nullptr);

// Parses the switches at *text; results 0 and 8 go on. *text ends at the
// first word that is no switch (or at the switch that stopped the scan).
int scan_leading_switches(const char **text, switch_handler handler, void *context);

// ---- option setters for switch handlers ------------------------------------------

// Mode -1 clears, 1 sets, 0 sets or with toggle inverts. A value: message 3, 1.
int set_bool_option(const char *name, int mode, const char *value, int &flag, bool toggle);
// Decimal digits only, stored in 16 bits: no value message 4, a non-digit or
// a number beyond 65535 message 5, each with 1.
int set_number_option(const char *name, int mode, const char *value, uint16_t &number);
// The value copied over the old text: no value message 4 and 1.
int set_string_option(const char *name, int mode, const char *value, std::string &text);
