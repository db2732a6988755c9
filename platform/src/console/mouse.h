// The mouse driver's state from the terminal's SGR reports. Internal.
#pragma once
#include "keys.h"

namespace dos {
struct regs;
}

namespace console {

void mouse_report(const keys::event &e); // a press, release or motion report
void mouse_key_seen();                   // a key came: a button held silently too long was let go
void mouse_focus_lost();                 // the terminal lost focus: no button stays down
bool mouse_service(dos::regs &r);        // int 33h

} // namespace console
