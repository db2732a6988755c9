// The critical-error dialog: what the int 24h handler recorded, with the
// buttons the error allows; the record is cleared.
#include <cstring>

#include "box_dialog.h"
#include "boxes.h"
#include "input.h"
#include "startup.h"
#include "talmora/critical_error.h"
#include "talmora/device_header.h"
#include "talmora/memory.h"
#include "templates.h"

namespace {

using namespace critical;

// Shows the recorded critical error and returns the button chosen as a zero-based item index, or
// answer_fail. The box works on a copy of the record, enables just the buttons its flags allow,
// then writes the place and cause straight to the screen. The texts are indexed by the error code,
// so their order matters.
const char *const error_texts[] = {"Write-protection violation attempted",
                                   "Unknown unit for driver",
                                   "Drive not ready",
                                   "Unknown command given to driver",
                                   "Data error (bad CRC)",
                                   "Bad device driver request structure length",
                                   "Seek error",
                                   "Unknown media type",
                                   "Sector not found",
                                   "Printer out of paper..",
                                   "Write fault",
                                   "Read fault",
                                   "General failure",
                                   "Sharing violation",
                                   "Lock violation",
                                   "Invalid disk change",
                                   "FCB unavailable",
                                   "Sharing buffer overflow",
                                   "Code page mismatch",
                                   "Out of input",
                                   "Insufficient disk space"};
constexpr unsigned error_text_entries = sizeof error_texts / sizeof error_texts[0];

// Writes at most max characters, and never more than 63. The zero is stored by hand because
// strncpy adds none when the text fills the limit: with max 26, the first error text is cut to
// "Write-protection violation".
void put(unsigned x, unsigned y, unsigned max, const char *text)
{
    char cut[64];
    std::strncpy(cut, text, max < sizeof cut - 1 ? max : sizeof cut - 1);
    cut[max < sizeof cut - 1 ? max : sizeof cut - 1] = 0;
    screen_put_string(x, y, 0, 0, cut);
}

} // namespace

int critical_error_box()
{
    const critical_error_record e = critical_error;
    dialog_object *d = dialog_load(tpl_system_error);

    dialog_item *items = d ? dialog_items(*d) : nullptr;
    if (items) {
        // Every item starts disabled and is enabled again only by its own flag, so an answer that
        // the error doesn't allow can't be picked.
        for (unsigned k = 0; k < d->count; k++) items[k].flags |= item_disabled;
        if (e.flags & ah_ignore_allowed) items[system_error_continue].flags &= uint16_t(~item_disabled);
        if (e.flags & ah_retry_allowed) items[system_error_retry].flags &= uint16_t(~item_disabled);
        if (e.flags & ah_fail_allowed) items[system_error_abort].flags &= uint16_t(~item_disabled);
        dialog_paint_items(d);
        // The dialog has to be on the screen before the texts below, since put writes to screen
        // positions and not into the dialog's cells.
        window_show_record(*d);

        const bool disk_error = !(e.flags & ah_not_disk);
        // The device header's far address is packed in 32 bits, segment high and offset low:
        // 00700016h means 0070h:0016h.
        const auto *device = reinterpret_cast<const device_header::layout *>(
            mem::at(mem::make_far(uint16_t(e.device >> 16), uint16_t(e.device)), sizeof(device_header::layout)));
        const bool character = !disk_error && device && (device->attr & device_header::attr_character);
        if (character) {
            char name[device_header::name_bytes + 1] = {};
            std::memcpy(name, device->name, 7);
            // Device names are padded with spaces, so the end is trimmed backwards from the last
            // character copied: "CON" and four spaces become "CON".
            for (int i = 6; i >= 0 && (name[i] == ' ' || !name[i]); i--) name[i] = 0;
            put(18, 7, 45, "Error on device:");
            put(35, 7, 7, name);
        } else if (!disk_error) {
            put(18, 7, 45, (e.flags & (area_fat << ah_area_shift)) ? "Memory error:" : "Block Device Error:");
        } else {
            char drive[] = "Error on drive A:";
            // Index 15 is the letter in the text; drive 0 stays A and drive 2 becomes C.
            drive[15] = char('A' + e.drive);
            put(18, 7, 26, drive);
            put(18, 8, 45, "Disk area of error:");
            char area[5] = {};
            // Four names of four characters lie end to end in the literal. Area 2 gives offset 8,
            // "ROOT"; the fifth byte of area stays zero and ends the string.
            std::memcpy(area, "DOS FAT ROOTDATA" + ((e.flags & ah_area_mask) >> ah_area_shift) * 4, 4);
            put(38, 8, 4, area);
        }
        // A code past the table, 21 or more, gets the general text instead of an outside read.
        const char *text = e.code < error_text_entries ? error_texts[e.code] : "Unknown error";
        if (disk_error)
            put(38, 7, 26, text);
        else
            put(18, 9, 45, text);
    }
    // Cleared even when the dialog didn't load, and before the wait for an answer, so this can't
    // wipe anything recorded during that wait.
    critical_error.code = 0;
    critical_error.flags = 0;
    critical_error.drive = 0;
    if (!d) return answer_fail;
    beep(10, 9);
    const int result = dialog_run(d, tpl_system_error);
    dialog_close(d);
    // Zero means no button was chosen and counts as fail; other results are one above the item's
    // index.
    return result == 0 ? answer_fail : result - 1;
}
