// The chain of batch contexts: making, ending and clearing them, and the
// parameters %0-%9 of the innermost batch file.
#include <new>

#include "arguments.h"
#include "batch.h"
#include "find_record.h"
#include "input_loop.h"
#include "loop_state.h"
#include "message_errors.h"

// Keeps running batch files and FOR loops as a linked stack headed by batch_head, which owns its
// contexts. batch_push saves the echo state in a new head, and batch_pop restores it and frees the
// context, so pushes and pops must pair up. Parameters are stored in the head but read through
// whichever context the caller passes.
batch_context *batch_push()
{
    batch_context *context = new (std::nothrow) batch_context;
    if (!context) {
        report_out_of_memory();
        return nullptr;
    }
    context->saved_echo = echo_on;
    context->outer = batch_head;
    batch_head = context;
    return context;
}

void batch_free_fields(batch_context &context)
{
    if (context.stream) crt::fclose(context.stream);
    context.stream = nullptr;
    // The search is closed while its record still exists; resetting the pointer first would lose
    // what find_close needs.
    if (context.for_search) find_close(*context.for_search);
    context.for_search.reset();
    context.full_name.clear();
    context.name0.clear();
    context.for_template.clear();
    context.for_variable.clear();
    context.goto_label.clear();
    context.params.clear();
    context.param_count = 0;
}

void batch_clear(batch_context &context)
{
    batch_free_fields(context); // the outer link and the saved echo state stay
    context.position = 0;
    context.line_number = 0;
    context.shift = 0;
    context.opened = 0;
    context.rewind = 1;
}

void batch_pop()
{
    batch_context *context = batch_head;
    if (!context) return;
    // Must come before the fields are freed, since the message uses both texts. A context without
    // a file name, such as a FOR loop, reports nothing.
    if (!context->goto_label.empty() && !context->full_name.empty())
        report_batch_label_missing(context->full_name.c_str(), context->goto_label.c_str());
    batch_free_fields(*context);
    echo_on = context->saved_echo;
    batch_head = context->outer;
    delete context;
    // Runs after the context is unlinked and deleted, and only when the outermost one has ended.
    if (!batch_head) check_ctrl_break(break_check_batch_end);
}

void batch_end_for_loops()
{
    while (batch_head && batch_head->is_for()) batch_pop();
}

batch_context *batch_current()
{
    for (batch_context *c = batch_head; c; c = c->outer)
        if (!c->is_for()) return c;
    return nullptr;
}

bool batch_param(const batch_context *context, int n, std::string &value)
{
    if (!context) return false;
    // With a shift of 2, %1 has index 3 and reads params[2], while %0 reads the second word. An
    // index past the last parameter gives an empty text but still returns true.
    int index = n + context->shift;
    if (index == 0)
        value = context->name0;
    else if (index < 0 || index > int(context->param_count))
        value.clear();
    else
        value = context->params[size_t(index - 1)];
    return true;
}

int batch_set_params(const char *text)
{
    // Fills the head itself, not batch_current(), because a FOR context keeps the elements of its
    // set here too.
    batch_context *context = batch_head;
    if (!context) return 0;
    context->params = split_words(text ? text : "");
    // param_count has 16 bits; a larger list would wrap to a wrong count, so it is dropped whole.
    if (context->params.size() > 0xFFFF) {
        report_out_of_memory();
        context->params.clear();
        context->param_count = 0;
        return 0;
    }
    context->param_count = uint16_t(context->params.size());
    return 1;
}
