// The machine's clock through DOS 2Ah-2Dh.
#pragma once
#include "date_time_parse.h"

void get_system_date(date_record &out);    // 2Ah
int set_system_date(const date_record &d); // 2Bh: non-zero when DOS rejects the date
void get_system_time(time_record &out);    // 2Ch
int set_system_time(const time_record &t); // 2Dh: -1 when DOS rejects the time
