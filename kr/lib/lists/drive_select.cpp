// Whether a drive answers, and what to do when it does not: "Drive not
// ready" to try again, "Select disk" to take another.
#include "drives.h"
#include "input.h"
#include "startup.h"
#include "talmora/dos.h"

namespace {

constexpr unsigned beep_tone = 5, beep_length = 7;
constexpr uint8_t not_a_disk_error = 0x80; // the record's flags: a character device's error
constexpr int answer_fail = 3;

int fail_quietly() { return answer_fail; }

} // namespace

int drive_ready(int drive)
{
    int (*saved_dialog)() = critical_error_dialog;
    const critical_error_record before = critical_error;
    critical_error_dialog = fail_quietly;
    critical_error = critical_error_record{};
    const char spec[] = {char('A' + drive), ':', '\\', '*', '.', '*', 0};
    dos::dta_record dta{};
    const bool failed = dta_find_first(spec, dos::attr_any_entry, dta) != 0;
    const bool drive_error = critical_error.code || critical_error.flags || critical_error.drive;
    const bool disk = !(critical_error.flags & not_a_disk_error);
    critical_error_dialog = saved_dialog;
    // A root that holds nothing fails the same way, but without a drive
    // error: that drive did answer.
    if (!drive_error) {
        critical_error = before;
        return failed && kr_errno != e_noent ? 0 : 1;
    }
    // The drive did not answer; the test's own error is not reported later.
    if (kr_errno == e_noent && disk) critical_error = before;
    return 0;
}

int change_drive_retry(int drive)
{
    if (get_drive_kind(drive) == drive_none) return 0;
    if (drive_ready(drive)) return 1;
    if (kr_errno != e_noent) return -1;
    for (;;) {
        if (!drive_not_ready_dialog(drive)) return -1;
        if (int r = drive_ready(drive)) return r;
    }
}

int select_drive(int drive)
{
    const int r = change_drive_retry(drive);
    if (r != 0 && r != -1) return drive;
    beep(beep_tone, beep_length);
    const int chosen = select_disk_dialog("Select disk");
    if (!chosen) return drive;
    return select_drive(chosen - 1);
}
