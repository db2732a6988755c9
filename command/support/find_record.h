// Searches on a find_record: a long-name search when long names are on and
// the drive has them, else the classic search. 0 or -1 with error_number set.
#pragma once
#include <cstdint>
#include <string>

#include "shell.h"

int find_first(const std::string &pattern, find_record &record, uint8_t attr_mask);
// Continues the search the record belongs to.
int find_next(find_record &record);
// Ends a long-name search (the classic search holds nothing).
int find_close(find_record &record);
// Copies long-name find data into the record.
void lfn_find_copy(find_record &record, const dos::lfn_find_data &found);
