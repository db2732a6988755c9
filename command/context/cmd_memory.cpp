// MEMORY: the sizes of the shell's environment and context blocks, the
// store's tags and the free heap.
#include <malloc.h>

#include "context_commands.h"
#include "context_store.h"
#include "environment.h"
#include "memory_blocks.h"
#include "messages.h"
#include "shell.h"

namespace {

// A block's size and free bytes; 0 and 0 without one.
void show_block(unsigned id, uint16_t segment)
{
    unsigned size = segment ? block_bytes(segment) : 0;
    unsigned free = segment ? unsigned(env_free_bytes(segment)) : 0;
    show_message(id, size, free);
}

void memory_tag_limits(unsigned id, uint8_t tag)
{
    const context_tag_counters &c = context_counters[tag];
    show_message(id, unsigned(c.limit), unsigned(c.used), context_entries(tag));
}

void memory_tag_usage(unsigned id, uint8_t tag)
{
    show_message(id, unsigned(context_counters[tag].used), context_entries(tag));
}

// The free bytes of the shell's heap: what its allocator holds unused.
unsigned long heap_free_bytes() { return static_cast<unsigned long>(mallinfo2().fordblks); }

} // namespace

int builtin_memory(const char *)
{
    show_block(179, env_current());
    show_block(180, context_segment);
    memory_tag_limits(182, tag_alias);
    memory_tag_limits(183, tag_history);
    memory_tag_limits(184, tag_dir_stack);
    memory_tag_usage(185, tag_last_dir);
    memory_tag_usage(186, tag_batch);
    memory_tag_usage(187, tag_swap);
    show_message(181, heap_free_bytes());
    return status_done;
}
