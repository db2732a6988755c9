// Routines as the records in the machine's memory hold them: a far address
// in a code segment of their own, one slot a routine, handed out on first use.
#include <vector>

#include "dialog.h"

namespace {

constexpr far_routine code_segment = 0xF200'0000; // above the machine's own handlers
std::vector<item_procedure> &routines()
{
    static std::vector<item_procedure> table;
    return table;
}

} // namespace

far_routine far_routine_of(item_procedure fn)
{
    if (!fn) return 0;
    std::vector<item_procedure> &t = routines();
    for (size_t i = 0; i < t.size(); i++)
        if (t[i] == fn) return code_segment + far_routine(i + 1) * 4;
    t.push_back(fn);
    return code_segment + far_routine(t.size()) * 4;
}

item_procedure routine_at(far_routine r)
{
    if (r <= code_segment || (r - code_segment) % 4) return nullptr;
    const size_t slot = (r - code_segment) / 4;
    const std::vector<item_procedure> &t = routines();
    return slot <= t.size() ? t[slot - 1] : nullptr;
}
