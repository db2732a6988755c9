// The recursive directory walk every tree operation runs through, and the
// scan of the files of one directory. One walk runs at a time: the path
// buffers and the find record are shared.
#pragma once
#include <cstdint>

#include "dos_layer.h"

constexpr unsigned walk_path_bytes = 260;
extern char walk_path[walk_path_bytes];
extern char scan_path[walk_path_bytes];
// Receives every entry a walk or a scan finds.
extern find_data walk_find_data;

// 0 to go on, non-zero to stop. The directory handed over is walk_path
// itself, valid until the hook returns.
extern int (*walk_directory_hook)(const char *directory);
extern int (*walk_file_hook)(const char *directory, find_data &found);
extern const char *walk_file_mask;

constexpr int walk_pre_order = 1; // order bit 0: a directory's hook runs before its subdirectories'
// 0 when the whole tree was walked, else the first non-zero hook result
// (which ends the walk at once, in either order); -1 with kr_errno 38 when
// a path would pass 259 characters.
int scan_directory_tree(const char *path, int order);
int scan_tree_with_mask(const char *path, const char *mask, int order);
// The file hook for every file of the directory matching walk_file_mask,
// hidden and system files included.
int scan_files(const char *directory);
