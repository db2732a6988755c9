// Directories, drives and the searches.
#include <cstring>

#include "dos_layer.h"
#include "startup.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

// Wraps DOS's directory, drive and search calls and turns most DOS failures into -1 or null with
// the error variables set. The path calls look at long_names_active each time to choose the
// long-name or the classic service. Classic searches keep their state in a record the caller owns,
// which is copied through the machine's memory around every step. Long-name searches are known by
// a handle that the caller passes to each later step and finally closes.
bool lfn() { return long_names_active == 0x71; }
int result(dos::err e) { return e ? dosmaperr(e) : 0; }

char *prefixed(char *buffer, size_t room, int drive, const std::string &dir)
{
    // The argument counts from 1 with 0 for the current drive, while DOS's answer counts from 0:
    // drive 3 gives letter 2, "C".
    const int letter = drive ? drive - 1 : dos::get_drive();
    // The 4 covers "X:\" and the closing zero; testing first leaves the buffer untouched on a
    // refusal.
    if (dir.size() + 4 > room) {
        set_error(e_nametoolong);
        return nullptr;
    }
    buffer[0] = char('A' + letter);
    buffer[1] = ':';
    buffer[2] = '\\';
    std::memcpy(buffer + 3, dir.c_str(), dir.size() + 1);
    return buffer;
}

} // namespace

int change_directory(const char *path) { return result(lfn() ? dos::lfn_chdir(path) : dos::chdir(path)); }
int make_directory(const char *path) { return result(lfn() ? dos::lfn_mkdir(path) : dos::mkdir(path)); }
int remove_directory(const char *path) { return result(lfn() ? dos::lfn_rmdir(path) : dos::rmdir(path)); }

char *get_current_directory(char *buffer, size_t room, int drive)
{
    std::string dir;
    // This takes the classic call even when long names are active; get_current_directory_long is
    // the variant that follows long_names_active.
    if (dos::err e = dos::get_cwd(uint8_t(drive), dir)) {
        dosmaperr(e);
        return nullptr;
    }
    return prefixed(buffer, room, drive, dir);
}

char *get_drive_directory(char *buffer, size_t room, int drive)
{
    std::string dir;
    dos::err e = lfn() ? dos::lfn_get_cwd(uint8_t(drive), dir) : dos::get_cwd(uint8_t(drive), dir);
    if (e) {
        dosmaperr(e);
        return nullptr;
    }
    if (dir.size() + 1 > room) {
        set_error(e_nametoolong);
        return nullptr;
    }
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return buffer;
}

char *get_current_directory_long(char *buffer, size_t room, int drive)
{
    char dir[full_path_bytes];
    if (!get_drive_directory(dir, sizeof dir, drive)) return nullptr;
    return prefixed(buffer, room, drive, dir);
}

int get_current_drive() { return dos::get_drive(); }
void set_current_drive(int drive) { dos::set_drive(uint8_t(drive)); }

int drive_is_readable(int drive)
{
    char spec[] = "C:\\*.*";
    // Drives count from 0 here, so 2 is C:, unlike in the directory routines.
    spec[0] = char('A' + drive);
    return dos::find_first(spec, 0x7F) == 0 ? 1 : 0;
}

int get_drive_kind(int drive)
{
    if (drive < 2) {
        dos::regs r;
        r.ax = 0x1500;
        r.dx = uint16_t(drive);
        // Carry is cleared first so that a set bit afterwards can only come from the interrupt; a
        // zero AH also means no drive.
        r.flags = 0;
        if (!machine::call_interrupt(0x13, r) || (r.flags & 1) || !(r.ax >> 8)) return drive_none;
        uint8_t last = 0;
        // B: that is only A:'s floppy under another letter.
        if (drive == 1 && dos::ioctl_get_drive_map(2, last) == 0 && last) return drive_none;
        return drive_floppy;
    }
    uint16_t dx = 0;
    if (dos::ioctl_is_remote(uint8_t(drive + 1), dx)) return drive_none;
    // Bit 15 is tested before bit 12, so a drive with both set is reported as substituted.
    if (dx & 0x8000) return drive_substituted;
    if (dx & 0x1000) return drive_remote;
    return drive_local;
}

int get_volume_info(const char *root, char *fs_name, size_t room, volume_facts *facts)
{
    dos::volume_info v;
    dos::err e = dos::lfn_volume_info(root, v);
    if (e) {
        dosmaperr(e);
        return e;
    }
    if (facts) *facts = volume_facts{v.flags, v.max_name, v.max_path};
    // With room 0 nothing is copied, which also keeps room - 1 from wrapping; a longer name is cut
    // to fit and still ends in a zero.
    if (room) {
        const size_t n = v.fs_name.size() < room - 1 ? v.fs_name.size() : room - 1;
        std::memcpy(fs_name, v.fs_name.data(), n);
        fs_name[n] = 0;
    }
    return 0;
}

// ---- searches --------------------------------------------------------------

namespace {

// The record lies in host memory; DOS writes the DTA in the machine's, so
// the search runs in the first paragraphs of the program's own image.
mem::far_ptr dta_area()
{
    const uint16_t psp_seg = psp_segment ? psp_segment : dos::get_psp();
    // The PSP takes 100h bytes, that is 10h paragraphs, so the area starts right behind it.
    return mem::make_far(uint16_t(psp_seg + 0x10), 0);
}

int find_through_dta(const char *path, uint16_t attributes, dos::dta_record &record, bool first)
{
    const mem::far_ptr saved = dos::get_dta(), area = dta_area();
    // DOS continues a search from what the record holds, so it goes in before the call and comes
    // back out afterwards, even on failure. The previous DTA is restored before returning.
    mem::write_bytes(area, &record, sizeof record);
    dos::set_dta(area);
    dos::err e = first ? dos::find_first(path, attributes) : dos::find_next();
    mem::read_bytes(area, &record, sizeof record);
    dos::set_dta(saved);
    return result(e);
}

} // namespace

int dta_find_first(const char *path, uint16_t attributes, dos::dta_record &record)
{
    return find_through_dta(path, attributes, record, true);
}

int dta_find_next(dos::dta_record &record) { return find_through_dta(nullptr, 0, record, false); }

int lfn_find_first(const char *path, uint16_t attributes, find_data &found)
{
    uint16_t handle = 0;
    // One word carries two attribute masks, low byte and high byte: 1010h is passed on as 10h and
    // 10h.
    dos::err e = dos::lfn_find_first(path, uint8_t(attributes), uint8_t(attributes >> 8), 1, found, handle);
    return e ? dosmaperr(e) : handle;
}

int lfn_find_next(int handle, find_data &found)
{
    dos::err e = dos::lfn_find_next(uint16_t(handle), 1, found);
    // An invalid-parameter answer is retried once with the same arguments; any other error goes
    // straight to the caller.
    if (e == dos::error_invalid_parameter) e = dos::lfn_find_next(uint16_t(handle), 1, found);
    return result(e);
}

int lfn_find_close(int handle)
{
    dos::lfn_find_close(uint16_t(handle));
    return 0;
}
