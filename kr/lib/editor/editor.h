// The full-screen text editor: editor objects (multi-line edit objects) in
// a small near heap, linked in the list of open editors; their lines live
// in a line store in expanded memory (reached through one shared 16-KB
// window) or in one far block. Loading and saving go through the streams;
// one editor at a time is shown over the whole screen.
#pragma once
#include <cstddef>
#include <cstdint>

#include "edit.h"

// ---- the near heap ---------------------------------------------------------------
// A fixed area in the data segment; blocks are {u16 size with the 4-byte
// head, u16 used}, a terminator {0, 1} ends the used part.
constexpr unsigned near_heap_bytes = 9004;
void *heap_alloc(unsigned bytes); // null when no block is free
void heap_free(void *block);
void near_heap_reset(); // forgets every block (a fresh start)

// ---- line stores -------------------------------------------------------------------
// Capacity in lines of a store of `pages` 16-KB pages with slots of
// line_size bytes: (65536 / line size) x (pages / 4), at most 65,535.
unsigned store_capacity(unsigned line_size, unsigned pages);
// The store of an object (flags, capacity, text or handle set): 0, or -1
// ("Not enough space" is the caller's).
int store_alloc(edit_object &o, bool far_allowed = true);
void store_free(edit_object &o);
int store_clear(edit_object &o); // every slot zeros; 0, or -1 when a page cannot be reached
// The shared window's cache: which handle and page it holds (FFFFh none).
extern uint16_t ems_window_handle, ems_window_page;
void ems_window_forget(); // the window is written back and then holds nothing
void line_store_reset();  // forgets the window's block and cache (a fresh start)
constexpr unsigned far_store_paragraphs = 0x4004, far_store_pages = 16, min_ems_pages = 4;

// ---- files ----------------------------------------------------------------------------
// The DOS date and time of the file (date high), 0 when it cannot be opened.
uint32_t file_stamp(const char *path);
int editor_load(edit_object &o); // 0, or -1 (reported)
int editor_save(edit_object &o); // 0, or -1 (reported); the file stays as it was on failure

// ---- the lines as INPUT's source ----------------------------------------------------
// INPUT reads the editor's lines from its cursor, a line feed after each
// line but the last; INPUT.line_size is the number of the line the next
// refill brings (so a hit lies on line line_size - 1 at the buffer index).
// The options are the search's (the low four bits of the flags). Seeks
// from the start take 0 as the first line's start, 1 as the cursor and
// 1 + n as n bytes behind it; INPUT's position (crc) starts at 1. 0, or -1.
int editor_stream_open(edit_object &o, uint8_t options);
void editor_stream_close();

// ---- searches (the current editor; each gives 0: stay in the editor) ---------------
int editor_search_key();       // F3
int editor_search_again_key(); // Ctrl-L
int editor_search_word_key();  // Alt-S
int editor_replace_key();      // F4

// ---- editors -------------------------------------------------------------------------
// The editor shown or last shown; the list of open editors is reached from it.
extern edit_object *current_editor;
edit_object *editor_open_file(const char *path);
// Asks to save a changed text, then frees it: 0, or -1 when the save
// failed (the editor stays open with its text).
int editor_close(edit_object &o);
void editor_close_all();
void editor_ring_ends(edit_object **first, edit_object **last);
unsigned editor_count();
screen_window *editor_window(edit_object &o);
void editor_open_window(edit_object &o);
void editor_close_window(edit_object &o);
// Runs the current editor: the key that ended it; *change the file stamp
// before less after (non-zero when the file was saved meanwhile).
uint16_t editor_run(int32_t *change = nullptr);
void editor_edit_at(const char *path, unsigned line);
// The list of open editors (Alt-0): the chosen one, or null.
edit_object *editor_window_list();

// What the application does for the editor: help (F1), editor state files
// (F8 writes, F9 reopens) and the options dialog (Ctrl-F6, Ctrl-F9: the new
// options word, or -1 when cancelled). Null: the key does nothing.
struct editor_application_hooks {
    void (*help)(unsigned topic);
    void (*save_session)();
    void (*load_session)();
    int (*options)();
};
extern editor_application_hooks editor_hooks;
constexpr unsigned editor_help_topic = 0x0F03;

// The dialogs the editor asks with (each 1 for the first button, 0 for the other or Esc).
extern int (*editor_save_question)(const char *name);        // "Save File": 1 save
extern int (*editor_reload_question)();                      // "Reload": 1 reload
extern int (*editor_overwrite_question)();                   // "Warning": 1 reload
extern int (*editor_line_question)(char *text, size_t room); // the line box: 1 OK
