// One routine per error message: each prints its fixed id to standard
// error with the arguments that message takes.
#pragma once
#include "messages.h"

// Ties each message id to the number, order and types of the arguments its text receives, and
// hands them to show_error. There msg_arg_of tags every value with its kind and keeps string
// pointers uncopied, so a string has to live only until the call returns. The text is then looked
// up by id, formatted and written to standard error. When the strings block is not loaded yet,
// that lookup tries to load it and may first ask on standard output for a file name and wait for a
// line.
inline void report_invalid_switch_char(char c) { show_error(0, c); }
// A null string is accepted: under %s the formatter prints it as (null).
inline void report_invalid_switch(const char *s) { show_error(1, s); }
inline void report_malformed_switch(const char *s) { show_error(2, s); }
inline void report_switch_takes_no_value(const char *s) { show_error(3, s); }
inline void report_switch_needs_value(const char *s) { show_error(4, s); }
inline void report_invalid_number(const char *s) { show_error(5, s); }
// The character is widened through unsigned char, so a code above 7Fh stays positive.
inline void report_missing_quote(char c) { show_error(6, c); }
inline void report_no_temp_file() { show_error(7); }
inline void report_too_many_parameters_at(const char *s) { show_error(8, s); }
inline void report_too_many_parameters() { show_error(9); }
inline void report_invalid_parameter(const char *s) { show_error(10, s); }
inline void report_path_not_found() { show_error(11); }
inline void report_file_not_found() { show_error(12); }
// report_file_error shows this id too, for error numbers other than out of memory and out of
// range.
inline void report_file_not_found_name(const char *s) { show_error(13, s); }
inline void report_missing_parameter() { show_error(14); }
// The drive is a character, not an index: under %c 'C' prints as C, while 0 would print nothing.
inline void report_invalid_drive(char drive) { show_error(15, drive); }
inline void report_bad_command(const char *s) { show_error(16, s); }
// report_file_error shows this id as well, so a changed text appears in both places.
inline void report_out_of_memory() { show_error(17); }
inline void report_dos_alloc_failed() { show_error(18); }
inline void report_temp_file_not_opened() { show_error(19); }
// The number goes first. The order must match the text, because the formatter does not reject a
// mix-up: a string met by %ld is simply printed as a string.
inline void report_batch_line_too_long(long line, const char *file) { show_error(20, line, file); }
inline void report_batch_not_found(const char *s) { show_error(21, s); }
// Both arguments are strings, so the compiler cannot notice a swap; the file comes first, then the
// label.
inline void report_batch_label_missing(const char *file, const char *label) { show_error(22, file, label); }
inline void report_command_failed_for(const char *command, const char *arg) { show_error(23, command, arg); }
inline void report_environment_full(const char *name) { show_error(24, name); }
inline void report_variable_not_found(const char *name) { show_error(25, name); }
inline void report_no_environment() { show_error(26); }
inline void report_alias_space_full(const char *name) { show_error(27, name); }
inline void report_alias_not_found(const char *name) { show_error(28, name); }
inline void report_no_alias_space() { show_error(29); }
inline void report_syntax_error_in(const char *s) { show_error(30, s); }
inline void report_syntax_error() { show_error(31); }
inline void report_name_too_long(const char *s) { show_error(32, s); }
inline void report_copy_onto_itself(const char *s) { show_error(33, s); }
inline void report_alias_line_too_long() { show_error(34); }
inline void report_line_too_long() { show_error(35); }
inline void report_invalid_size(const char *s) { show_error(36, s); }
// The ids jump from 36 to 38 here. They are keys into the message table, so a gap must not be
// closed by renumbering.
inline void report_mcb_chain_corrupt() { show_error(38); }
// The number travels as a signed value: -1 prints as -1 under %d, but under %u it is widened to 64
// bits and prints as 18446744073709551615.
inline void report_error_without_text(int number) { show_error(39, number); }
inline void report_region_ignored(int region) { show_error(40, region); }
inline void report_on_off_required() { show_error(41); }
inline void report_for_bad_variable() { show_error(42); }
inline void report_for_no_in() { show_error(43); }
inline void report_parenthesis_missing() { show_error(44); }
inline void report_for_no_do() { show_error(45); }
inline void report_for_no_command() { show_error(46); }
inline void report_input_not_redirected(const char *s) { show_error(47, s); }
inline void report_output_not_redirected(const char *s) { show_error(48, s); }
inline void report_empty_redirection() { show_error(49); }
inline void report_invalid_date() { show_error(50); }
inline void report_invalid_time() { show_error(51); }
inline void report_goto_no_label() { show_error(52); }
inline void report_ctty_not_available() { show_error(53); }
inline void report_invalid_device(const char *s) { show_error(54, s); }
inline void report_ctty_failed(const char *s) { show_error(55, s); }
inline void report_l_not_implemented() { show_error(56); }
inline void report_u_not_implemented() { show_error(57); }
inline void report_destination_not_written() { show_error(58); }
inline void report_destination_not_opened(const char *s) { show_error(59, s); }
// default_set_location shows the same id directly when the file named by the user does not open.
inline void report_cannot_open(const char *s) { show_error(60, s); }
inline void report_cannot_read(const char *s) { show_error(61, s); }
inline void report_cannot_write(const char *s) { show_error(62, s); }
inline void report_plus_first() { show_error(63); }
inline void report_plus_last() { show_error(64); }
inline void report_nothing_to_do() { show_error(65); }
inline void report_copy_failed() { show_error(66); }
inline void report_if_exist_no_name() { show_error(67); }
inline void report_if_errorlevel_no_number() { show_error(68); }
inline void report_if_errorlevel_bad_number() { show_error(69); }
inline void report_if_no_command() { show_error(70); }
inline void report_not_implemented() { show_error(71); }
// This report goes through the same lookup as the others, so printing it can itself start another
// attempt to load the strings.
inline void report_messages_not_loaded() { show_error(72); }
inline void report_msg_not_available() { show_error(73); }
inline void report_corrupt_command_line() { show_error(75); }
inline void report_quoted_command_switch() { show_error(76); }
inline void report_shell_path_assumed(const char *s) { show_error(77, s); }
inline void report_saved_state_lost() { show_error(78); }
inline void report_cannot_save_while_running() { show_error(79); }
inline void report_drive_not_responding(char drive) { show_error(80, drive); }
inline void report_swap_aliases_too_big() { show_error(81); }
inline void report_swap_no_far_memory() { show_error(82); }
inline void report_alias_space_exhausted() { show_error(83); }
inline void report_alias_does_not_exist(const char *name) { show_error(84, name); }
inline void report_alias_not_inserted() { show_error(85); }
inline void report_invalid_alias_name(const char *name) { show_error(86, name); }
inline void report_context_module_not_loaded() { show_error(87); }
inline void report_context_out_of_memory() { show_error(88); }
// Size first, then limit. Both are held in 64 bits, so neither is cut under %u or %lu.
inline void report_context_resized(unsigned long size, unsigned limit) { show_error(89, size, limit); }
inline void report_status_not_added() { show_error(90); }
inline void report_context_recreated() { show_error(91); }
// The ids continue at 238; those from 92 to 94 are chosen in report_errno by the error number.
inline void report_plus_in_destination() { show_error(238); }
inline void report_disk_full(const char *file, unsigned long bytes) { show_error(240, file, bytes); }
// This id and the next are also shown by default_set_location, where they go with its results 2
// and 3.
inline void report_shell_is_device(const char *s) { show_error(243, s); }
inline void report_not_a_shell_file(const char *s) { show_error(244, s); }
