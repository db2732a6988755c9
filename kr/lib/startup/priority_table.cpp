// The initialiser and exit tables.
#include "startup.h"

void run_priority_table(init_entry *first, init_entry *end)
{
    // Each round rescans the table, so entries may stand in any order and a routine that runs the
    // table again repeats nothing.
    for (;;) {
        init_entry *pick = nullptr;
        for (init_entry *e = first; e != end; e++)
            if (e->routine && e->priority <= 256 && (!pick || e->priority <= pick->priority)) pick = e;
        if (!pick) return;
        void (*routine)() = pick->routine;
        pick->routine = nullptr;
        routine();
    }
}
