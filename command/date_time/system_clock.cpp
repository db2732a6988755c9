// DOS date and time services in the shell's records.
#include "system_clock.h"

#include "talmora/dos.h"

// Passes the shell's date and time records to and from the DOS clock calls field by field; the set
// functions return 0 when DOS accepts the value.
void get_system_date(date_record &out) { dos::get_date(out.year, out.month, out.day, out.weekday); }

int set_system_date(const date_record &d) { return dos::set_date(d.year, d.month, d.day); }

void get_system_time(time_record &out) { dos::get_time(out.hour, out.minute, out.second, out.hundredths); }

int set_system_time(const time_record &t) { return dos::set_time(t.hour, t.minute, t.second, t.hundredths) ? -1 : 0; }
