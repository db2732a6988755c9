// The file filter in force and its tests, and the "Operation Filters" dialog.
#pragma once
#include <cstdint>

#include "dos_layer.h"
#include "file_list.h"
#include "setup_block.h"

// The filter in force, or null: then every test passes.
extern filter_record *active_filter;

int filter_match_entry(mem::far_ptr entry);
int filter_match_find_data(const find_data &found);
// Whether the name matches any of the blank-separated masks; an empty
// word between two blanks matches only the empty name.
int mask_list_match(const char *masks, const char *name);
// Edits the filter: on "Ok" it becomes active_filter, on "Cancel" there is
// none. 1, or 0 when the dialog cannot be built.
int filter_dialog(filter_record &filter, const void *key_table);
