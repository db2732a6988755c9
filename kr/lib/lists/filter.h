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
// Edits the filter in "Operation Filters": on "Ok" it becomes
// active_filter, on "Cancel" there is none. The key table (far, may be
// null) is the dialog's local key table. 1, or 0 when the dialog cannot be
// built.
int filter_dialog(filter_record &filter, mem::far_ptr key_table);
// F1 in the dialog shows the help file from this byte offset through the
// application's viewer, when it has set one.
constexpr uint16_t filter_help_offset = 12983;
extern int (*help_topic_viewer)(uint16_t offset);

// The dialog's steps, for a caller that runs the loop itself: loaded with
// the filter's values (null when memory is short), and the result of the
// loop taken into the filter (the dialog stays open).
struct dialog_object;
dialog_object *filter_dialog_load(filter_record &filter, mem::far_ptr key_table);
void filter_dialog_finish(dialog_object *d, filter_record &filter, int result);
// What "Clear" does to the open dialog.
void filter_dialog_clear(dialog_object *d, filter_record &filter);
