// TEMPORARY: stand-ins for machine services the file code calls, for as long
// as the machine core has not landed them. Each is a weak definition, so the
// machine core's own definition replaces it as soon as it is linked in.
// Remove this file once the machine core provides all of them.
#include <cstdlib>
#include <ctime>

#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace machine {

__attribute__((weak)) uint8_t *fs_area() {
    alignas(16) static uint8_t area[fs_area_size];
    return area;
}

__attribute__((weak)) long long clock_now() { return (long long)::time(nullptr); }

// No handler: the caller acts as if the interrupt had been answered Fail.
__attribute__((weak)) bool call_interrupt(uint8_t, dos::regs &) { return false; }

// No PSP yet: the handle table and the DTA stay local to this process.
__attribute__((weak)) uint16_t psp() { return 0; }

}  // namespace machine

namespace mem {

__attribute__((weak)) uint8_t *at(far_ptr, size_t) { return nullptr; }
__attribute__((weak)) uint8_t peek8(far_ptr) { return 0; }
__attribute__((weak)) uint16_t peek16(far_ptr) { return 0; }

}  // namespace mem

namespace dos {

__attribute__((weak)) void terminate(uint8_t code) { std::exit(code); }

}  // namespace dos
