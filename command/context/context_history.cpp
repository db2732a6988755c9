// The history and the last directory: what the line editor and CD/CDD use.
#include "context_store.h"
#include "message_errors.h"
#include "path_reports.h"

namespace {

constexpr unsigned last_dir_number = 1;
constexpr long highest_number = 0xFFFF;

} // namespace

int history_get(int relative, std::string &out)
{
    if (!context_segment) return 0;
    long number = context_index(tag_history, relative);
    if (number < 1 || number > highest_number) return 0;
    return context_take(false, tag_history, unsigned(number), &out) == 0 ? 1 : 0;
}

void history_add(int relative, const char *text)
{
    if (!context_segment || !text) return;
    // Past number FFFFh a new line would land on the header entry's key:
    // the numbers are closed up first.
    if (relative == 0 && context_counters[tag_history].highest == highest_number) context_renumber(tag_history);
    long number = context_index(tag_history, relative);
    if (number < 1 || number > highest_number) return;
    context_put(tag_history, unsigned(number), text);
}

bool last_dir_get(std::string &out)
{
    int r = context_take(false, tag_last_dir, last_dir_number, &out);
    if (r == 2) report_out_of_memory();
    return r == 0;
}

void last_dir_save()
{
    if (!context_segment) return;
    std::string dir = drive_dir_or_report(0); // reports its own failure
    if (!dir.empty()) context_put(tag_last_dir, last_dir_number, dir.c_str());
}
