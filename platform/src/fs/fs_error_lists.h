// The errors each file service may leave in AX, as DOS maps them: a code
// outside a service's list becomes the list's last entry (see fail()).
// Internal to the platform.
#pragma once
#include <initializer_list>

#include "talmora/dos.h"

namespace fs::errors_of {

using list = std::initializer_list<dos::err>;
using namespace dos;

// For fail(), the order matters only in the last place; appending a code to a list therefore
// changes its fallback. An empty list would switch the mapping off, as fail() then returns the
// code unchanged.
inline const list get_cwd = {error_not_dos_disk, error_invalid_drive};                       // 47h
inline const list chdir = {error_file_not_found, error_path_not_found};                      // 3Bh
// A full host disk (ENOSPC) becomes error_handle_disk_full in host_error, which is not listed, so
// mkdir returns error_access_denied. The extended error still holds the disk-full code, because
// fail() records it before mapping.
inline const list mkdir = {error_path_not_found, error_file_not_found, error_access_denied}; // 39h
// A directory that is not empty arrives as error_access_denied from host_error, so it passes by
// membership, not by fallback.
inline const list rmdir = {error_current_directory, error_path_not_found, error_file_not_found,
                           error_access_denied}; // 3Ah
inline const list resolve_existing = {error_path_not_found, error_file_not_found};
inline const list attributes = {error_path_not_found, error_file_not_found, error_invalid_function,
                                error_access_denied}; // 4300h, 4301h, 7143h
inline const list delete_file = {error_path_not_found, error_file_not_found, error_access_denied}; // 41h
// error_not_same_device has to be listed for the host's EXDEV to come through as itself.
inline const list rename = {error_not_same_device, error_path_not_found, error_file_not_found, error_current_directory,
                            error_access_denied};                          // 56h
inline const list truename = {error_file_not_found, error_path_not_found}; // 60h, 7160h
inline const list create = {error_path_not_found, error_file_not_found, error_too_many_open_files,
                            error_access_denied}; // 3Ch
// host_error turns EEXIST into error_access_denied, so error_file_exists reaches this list only if
// the caller raises it itself.
inline const list create_new = {error_file_exists, error_path_not_found, error_file_not_found,
                                error_too_many_open_files, error_access_denied}; // 5Bh
inline const list open = {error_path_not_found,      error_file_not_found, error_invalid_access,
                          error_too_many_open_files, error_not_dos_disk,   error_access_denied}; // 3Dh
inline const list ext_open = {error_path_not_found,      error_file_not_found, error_invalid_access,
                              error_too_many_open_files, error_file_exists,    error_not_enough_memory,
                              error_not_dos_disk,        error_invalid_data,   error_invalid_function,
                              error_access_denied};                         // 6C00h, 716Ch
// Here too a full disk comes out as error_access_denied.
inline const list read_write = {error_invalid_handle, error_access_denied}; // 3Fh, 40h
inline const list seek = {error_invalid_handle, error_invalid_function};    // 42h
inline const list dup = {error_invalid_handle, error_too_many_open_files};  // 45h
inline const list ioctl_set_info = {error_invalid_function, error_access_denied, error_invalid_handle,
                                    error_invalid_data};                                           // 4401h
// With a single entry, each non-zero code passed through fail() comes out as error_invalid_drive.
inline const list lfn_free_space = {error_invalid_drive};                                          // 7303h
inline const list lfn_volume_info = {error_path_not_found};                                        // 71A0h
inline const list media_info = {error_access_denied, error_invalid_function, error_invalid_drive}; // 6900h
// The fallback here is error_no_more_files, so an unlisted host failure looks like an empty
// search.
inline const list find_first = {error_path_not_found, error_file_not_found, error_no_more_files};  // 4Eh, 714Eh

} // namespace fs::errors_of
