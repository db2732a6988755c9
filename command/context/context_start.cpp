// Creating the context store at start-up: its size from the tags' limits,
// its DOS block and the header entries.
#include "context_store.h"
#include "environment.h"
#include "loop_state.h"
#include "message_errors.h"
#include "shell.h"

namespace {

constexpr unsigned batch_level_bytes = 99; // each batch level counted when sizing
constexpr unsigned fixed_bytes = 267;
constexpr uint16_t largest_block = 0xFFF3;

} // namespace

uint32_t context_block_size()
{
    // computed in 16 bits, as the counters are
    uint16_t size = uint16_t(context_counters[tag_batch].limit * batch_level_bytes);
    size = uint16_t(size + context_counters[tag_alias].limit);
    size = uint16_t(size + context_counters[tag_history].limit);
    size = uint16_t(size + context_counters[tag_dir_stack].limit);
    uint32_t total = uint32_t(size) + fixed_bytes;
    if (total > largest_block) {
        report_context_resized(total, largest_block);
        total = largest_block;
    }
    return total;
}

void context_alloc(uint32_t bytes)
{
    // last fit, upper memory first (env_alloc keeps to conventional memory under /LOW)
    uint16_t saved = block_alloc_flags;
    block_alloc_flags = uint16_t((saved & ~(env_first_fit | env_last_fit)) | env_last_fit | env_upper_first);
    context_segment = env_alloc(bytes);
    block_alloc_flags = saved;
    if (context_segment) return;
    report_dos_alloc_failed();
    shell_fatal(4);
}

void context_init()
{
    for (uint8_t tag = first_tag; tag <= last_tag; tag++) {
        context_tag_counters &c = context_counters[tag];
        c.used = c.highest = c.last_removed = 0;
    }
    context_alloc(context_block_size());
    for (uint8_t tag : {tag_batch, tag_alias, tag_history, tag_dir_stack})
        if (context_put_header(tag) != context_ok) {
            report_status_not_added();
            shell_fatal(5);
        }
}
