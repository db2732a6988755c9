// The next batch line: FOR contexts build theirs from the body and the
// elements of the set; batch files are opened, positioned, read for one line
// and closed again, so a file may change while it runs.
#include <cstdio>
#include <cstring>
#include <new>

#include "arguments.h"
#include "batch.h"
#include "find_record.h"
#include "input_loop.h"
#include "loop_state.h"
#include "message_errors.h"

namespace {

enum read_step { step_line, step_next_context };

constexpr uint8_t normal_files = 0; // no hidden, system or directory entries

bool has_wildcard(const std::string &text) { return text.find_first_of("?*") != std::string::npos; }

// The directory part of a pattern, up to its last '/', ':' or '\'.
std::string directory_prefix(const std::string &pattern)
{
    size_t at = pattern.find_last_of("/:\\");
    return at == std::string::npos ? std::string() : pattern.substr(0, at + 1);
}

// Normal files only; long names only with LFNFOR on.
int for_find_first(const std::string &pattern, find_record &record)
{
    uint8_t saved = lfn_enabled;
    lfn_enabled = lfnfor_flag;
    int r = find_first(pattern, record, normal_files);
    lfn_enabled = saved;
    return r;
}

// The body with every occurrence of the variable replaced: false when the
// line would not fit the line buffer.
bool build_for_line(const batch_context &context, const std::string &value, std::string &line)
{
    const std::string &body = context.for_template;
    const std::string &variable = context.for_variable;
    line.clear();
    for (size_t at = 0; at < body.size();) {
        if (body.compare(at, variable.size(), variable) == 0) {
            line += value;
            at += variable.size();
        } else {
            line += body[at++];
        }
        if (line.size() >= batch_line_size) return false;
    }
    return true;
}

// One line of the FOR context at the head, or the context ended.
read_step read_for_line(batch_context &context, bool &echo, std::string &line)
{
    for (;;) {
        if (check_ctrl_break(break_check_for) || context.shift > int(context.param_count)) {
            batch_pop();
            return step_next_context;
        }
        std::string element;
        batch_param(&context, 0, element);
        std::string value;
        if (context.for_search) {
            if (find_next(*context.for_search) != 0) {
                find_close(*context.for_search);
                context.for_search.reset();
                context.shift++;
                continue;
            }
            value = directory_prefix(element) + context.for_search->name;
        } else if (!has_wildcard(element)) {
            value = element;
            context.shift++;
        } else {
            context.for_search.reset(new (std::nothrow) find_record{});
            if (!context.for_search) {
                report_out_of_memory();
                batch_pop();
                return step_next_context;
            }
            if (for_find_first(element, *context.for_search) != 0) {
                context.for_search.reset();
                context.shift++;
                continue;
            }
            value = directory_prefix(element) + context.for_search->name;
        }
        if (!build_for_line(context, value, line)) {
            // this element's line would overrun the buffer: it is left out
            report_line_too_long();
            continue;
        }
        echo = echo_on != 0;
        return step_line;
    }
}

// The text of a label line (after its ':') up to the first character
// outside 21h-7Eh, compared without ASCII case.
bool label_matches(const char *label, const std::string &wanted)
{
    size_t n = 0;
    while (uint8_t(label[n]) >= 0x21 && uint8_t(label[n]) <= 0x7E) n++;
    if (n != wanted.size()) return false;
    for (size_t i = 0; i < n; i++) {
        char a = label[i], b = wanted[i];
        if (a >= 'a' && a <= 'z') a = char(a - 32);
        if (b >= 'a' && b <= 'z') b = char(b - 32);
        if (a != b) return false;
    }
    return true;
}

// Takes the file position and closes the file after a read.
void close_after_read(batch_context &context)
{
    if (!context.stream) return;
    long at = crt::ftell(context.stream);
    if (at >= 0) context.position = uint32_t(at);
    crt::fclose(context.stream);
    context.stream = nullptr;
    context.opened = 0;
}

read_step read_file_line(batch_context &context, bool &echo, std::string &line)
{
    if (context.full_name.empty()) { // a CALL placeholder never reads
        batch_pop();
        return step_next_context;
    }
    if (!context.stream) {
        context.stream = crt::fopen(context.full_name.c_str(), "rb");
        if (!context.stream) {
            report_batch_not_found(context.full_name.c_str());
            batch_pop();
            return step_next_context;
        }
        context.opened = 1;
        if (!context.rewind && crt::fseek(context.stream, long(context.position), SEEK_SET) != 0) {
            batch_pop();
            return step_next_context;
        }
    }
    char buffer[batch_line_size];
    for (;;) {
        if (context.rewind) {
            crt::fseek(context.stream, 0, SEEK_SET);
            context.rewind = 0;
            context.line_number = 0;
        }
        context.line_number++;
        if (check_ctrl_break(break_check_batch_line)) {
            batch_pop();
            return step_next_context;
        }
        std::memset(buffer, 0xFF, sizeof buffer);
        if (!crt::fgets(buffer, int(sizeof buffer), context.stream)) {
            batch_pop();
            return step_next_context;
        }
        long end = line_fits(buffer, sizeof buffer);
        if (end < 0) {
            report_batch_line_too_long(long(context.line_number), context.full_name.c_str());
            batch_pop();
            return step_next_context;
        }
        buffer[end] = '\0';
        while (end > 0 && (buffer[end - 1] == '\r' || buffer[end - 1] == '\n')) buffer[--end] = '\0';
        const char *p = skip_delimiters(buffer);
        echo = echo_on != 0;
        if (*p == '@') {
            p = skip_delimiters(p + 1);
            echo = false;
        }
        if (!*p) continue;
        if (*p == ':') {
            if (!context.goto_label.empty() && label_matches(p + 1, context.goto_label)) context.goto_label.clear();
            continue;
        }
        if (!context.goto_label.empty()) continue;
        line = p;
        close_after_read(context);
        return step_line;
    }
}

} // namespace

long line_fits(const char *buffer, size_t size)
{
    for (size_t i = 0; i + 1 < size; i++)
        if (buffer[i] == '\0' || buffer[i] == '\n') return long(i + (buffer[i] == '\n'));
    return -1;
}

bool batch_read_line(bool &echo, std::string &line)
{
    while (batch_head) {
        batch_context &context = *batch_head;
        read_step step = context.is_for() ? read_for_line(context, echo, line) : read_file_line(context, echo, line);
        if (step == step_line) return true;
    }
    return false;
}
