// The batch interpreter: the stack of running batch files and FOR loops,
// the line source of the input loop, %0-%9, and CALL, GOTO, SHIFT, FOR, IF.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell.h"
#include "talmora/crt.h"

// One running batch file or FOR loop. Texts are empty for "none"; a FOR
// variable is never empty, so its presence makes a context a FOR context.
struct batch_context {
    batch_context *outer = nullptr;          // next outer context, none for the outermost
    crt::FILE *stream = nullptr;             // open only while a line is being read
    std::string full_name;                   // absolute name of the batch file (none for FOR)
    std::string name0;                       // the command name as typed: %0
    std::string for_template;                // FOR: the command after DO, still holding the variable
    std::string for_variable;                // FOR: the variable with its '%' signs
    std::vector<std::string> params;         // batch file: %1 onward; FOR: the elements of the set
    std::string goto_label;                  // label GOTO is looking for
    std::unique_ptr<find_record> for_search; // FOR: the running wildcard search
    uint32_t position = 0;                   // byte offset of the next line
    uint32_t line_number = 0;                // lines read since the file was (re)started
    int16_t shift = 0;                       // SHIFT offset; FOR: number of the next element, from 1
    uint16_t saved_echo = 0;                 // echo_on when the context was made
    uint16_t opened = 0;                     // the file was opened during the current read
    uint16_t rewind = 1;                     // the next read starts at the top (new contexts, GOTO)
    uint16_t param_count = 0;                // entries in params

    bool is_for() const { return !for_variable.empty(); }
};

constexpr size_t batch_line_size = 256; // a batch line with its NUL

// The next line to run (true, with whether to echo it), or false when no
// batch context is left.
bool batch_read_line(bool &echo, std::string &line);

// Starts the batch file found (its full name), as typed, with the command
// tail: 0, or 1 on failure with the message shown.
int batch_start(const std::string &found, const std::string &typed, const char *tail);

// A new context in front of the chain, or nullptr (message 17).
batch_context *batch_push();
// Ends the innermost context: message 22 for a label still searched for,
// the echo state taken back, the outer context becomes the head.
void batch_pop();
// Closes the stream and frees the search; every text and the parameters go.
void batch_free_fields(batch_context &context);
// Freed and cleared, keeping the outer link and the saved echo state.
void batch_clear(batch_context &context);
// Ends every FOR context at the head.
void batch_end_for_loops();

// The innermost context that is not a FOR context, or nullptr.
batch_context *batch_current();
// Parameter n of context after its shift: false when there is no context.
bool batch_param(const batch_context *context, int n, std::string &value);
// The words of text as the innermost context's parameters: 1, or 0 (message 17).
int batch_set_params(const char *text);

// Position of the line's end in buffer, or -1 when neither a NUL nor a line
// feed stands before its last byte.
long line_fits(const char *buffer, size_t size);

int builtin_call(const char *args);
int builtin_goto(const char *args);
int builtin_shift(const char *args);
int builtin_for(const char *args);
int builtin_if(const char *args);

// The pieces of a FOR command (the text after the keyword FOR).
struct for_parts {
    std::string variable; // with its '%' signs
    std::string set;      // between the parentheses, unexpanded
    std::string command;  // after DO
};
// 0 with the pieces, else 1 bad variable, 2 IN missing, 3 parenthesis
// missing, 4 DO missing, 5 no command after DO.
int for_parse(const char *text, for_parts &parts);
// Pushes the FOR context of parsed pieces: 0, or 1 (message shown).
int for_start(const for_parts &parts);
// A line that begins with the keyword FOR and parses starts its loop from
// the unexpanded text: 1 when taken, else 0 and the line goes the normal way.
int for_intercept(const char *line);
