// Window buffers in the program's far heap, as every other block the
// windows and dialogs take; a buffer taken from the host heap before the
// switch still goes back there.
#include <cstdlib>
#include <cstring>

#include "dialog.h"
#include "dos_layer.h"

namespace {

bios::cell *far_alloc(unsigned bytes)
{
    const mem::far_ptr p = far_malloc(bytes);
    uint8_t *host = is_null(p) ? nullptr : mem::at(p, bytes ? bytes : 1);
    if (host) std::memset(host, 0, bytes);
    return reinterpret_cast<bios::cell *>(host);
}

void far_release(bios::cell *buffer)
{
    if (!buffer) return;
    const mem::far_ptr p = far_of(buffer);
    if (is_null(p))
        std::free(buffer);
    else
        far_free(p);
}

} // namespace

void window_buffers_in_far_heap() { window_memory = window_memory_hooks{far_alloc, far_release}; }
