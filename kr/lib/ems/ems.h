// Expanded memory through the EMS driver (int 67h): the start-up
// initialiser that finds the driver, and the services the editor's line
// stores use. Pages are 16 KB and reach conventional memory only by moves.
#pragma once
#include <cstdint>

#include "talmora/memory.h"

constexpr uint32_t ems_page_bytes = 16384;
constexpr uint16_t ems_no_handle = 0xFFFF;

// What the initialiser found: a driver of version 4.0 or later, and whether
// its status function (40h) answered AX = 0001h, as one driver does: that
// driver's free-page count is not asked for, and it clears a store itself.
extern uint8_t ems_present;
extern uint8_t ems_status_one;
// The status (AH) of the last call to the driver; FFh when nothing answered.
extern uint8_t ems_last_status;

// The start-up initialiser: EMS is present when the segment of vector 67h
// holds "EMMX" at offset 0Ah and 46h reports 4.0 or later.
void ems_init();

uint8_t ems_version();              // 46h: the version in BCD (40h = 4.0), 0 when the call fails
uint16_t ems_pages();               // 42h: free pages (1024 without asking a driver whose 40h gave 0001h)
uint16_t ems_alloc(uint16_t pages); // 43h: the handle, ems_no_handle on failure
int ems_free(uint16_t handle);      // 45h: 0, or -1
// 57h: page `page` of handle to the 16-KB buffer (ems_move_to), or the
// buffer to the page (ems_move_from); 0, or -1.
int ems_move_to(uint16_t handle, uint16_t page, mem::far_ptr buffer);
int ems_move_from(uint16_t handle, uint16_t page, mem::far_ptr buffer);
// Before a new store is cleared: true when the driver cleared the handle's
// pages itself (asked with AX = 7100h only of a driver whose 40h gave
// 0001h), so the caller clears nothing.
bool ems_driver_cleared(uint16_t handle);
