// IOCTL (4400h, 4401h, 4408h, 4409h, 440Eh) and drive facts: free space,
// volume information, serial number and label.
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>

#include "fs.h"
#include "fs_handles.h"
#include "fs_error_lists.h"
#include "fs_resolve.h"

namespace fs {

namespace {

int drive_arg(uint8_t d)
{
    int n = d == 0 ? state().current_drive : d - 1;
    return drive(n) ? n : -1;
}

int drive_of_root(const char *root)
{
    if (!root || !root[0] || root[1] != ':') return -1;
    int c = std::toupper(uint8_t(root[0]));
    if (c < 'A' || c > 'Z' || !drive(c - 'A')) return -1;
    return c - 'A';
}

void space_of(const drive_entry &d, uint64_t &free_bytes, uint64_t &total_bytes)
{
    if (d.has_space) {
        free_bytes = d.free_bytes;
        total_bytes = d.total_bytes ? d.total_bytes : d.free_bytes;
        if (total_bytes < free_bytes) total_bytes = free_bytes;
        return;
    }
    struct statvfs v;
    if (statvfs(d.root, &v) != 0) {
        free_bytes = total_bytes = 0;
        return;
    }
    free_bytes = uint64_t(v.f_bavail) * v.f_frsize;
    total_bytes = uint64_t(v.f_blocks) * v.f_frsize;
    if (d.disk_full) free_bytes = 0;
}

uint32_t serial_of(const drive_entry &d)
{
    if (d.has_serial) return d.serial;
    uint32_t h = 2166136261u; // FNV-1a of the host directory: stable per drive
    for (const char *p = d.root; *p; ++p) h = (h ^ uint8_t(*p)) * 16777619u;
    return h;
}

} // namespace

uint8_t bios_disk_type(uint8_t dl)
{
    if (dl < 0x80) {
        const drive_entry *d = dl < 2 ? drive(dl) : nullptr;
        return d && d->kind == kind_floppy ? 0x02 : 0x00;
    }
    // The hard disks are the local drives from C: on, one disk each.
    unsigned disks = 0;
    for (int n = 2; n < 26; ++n)
        if (const drive_entry *d = drive(n); d && (d->kind == kind_fixed || d->kind == kind_ramdisk)) ++disks;
    return unsigned(dl - 0x80) < disks ? 0x03 : 0x00;
}

} // namespace fs

namespace dos {

using namespace fs;

err ioctl_get_info(uint16_t h, uint16_t &info)
{
    info = 0;
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    switch (r->device) {
    case dev_none: {
        // A handle on no drive (a pipe the host made) reports the current one.
        info = uint16_t((r->drive == no_drive ? state().current_drive : r->drive) & dos::info_drive_mask);
        if (!r->written) info |= dos::info_not_written;
        drive_entry *d = drive(r->drive);
        if (d && d->kind == kind_remote) info |= dos::info_remote;
        return 0;
    }
    case dev_con:
        info = dos::info_not_eof | dos::info_fast_output | dos::info_stdout | dos::info_stdin; // 80D3h
        break;
    case dev_nul: info = dos::info_nul; break;     // 8084h
    case dev_clock: info = dos::info_clock; break; // 8088h
    default: info = dos::info_not_eof; break;      // 80C0h
    }
    info |= dos::info_character_driver | dos::info_device;
    if (r->raw) info |= dos::info_raw;
    return 0;
}

err ioctl_set_info(uint16_t h, uint16_t info)
{
    handle_rec *r = fs::handle(h);
    if (!r) return fail(dos::error_invalid_handle);
    if (!r->device) return fail(dos::error_invalid_data, errors_of::ioctl_set_info);
    if (info & 0xFF00) return fail(dos::error_invalid_function);
    r->raw = (info & dos::info_raw) ? 1 : 0;
    return 0;
}

err ioctl_is_removable(uint8_t d, bool &removable)
{
    removable = false;
    int n = drive_arg(d);
    if (n < 0) return fail(dos::error_invalid_drive);
    drive_entry *e = drive(n);
    if (e->kind == kind_remote) return fail(dos::error_invalid_function);
    removable = e->kind == kind_floppy;
    return 0;
}

err ioctl_is_remote(uint8_t d, uint16_t &dx)
{
    dx = 0;
    int n = drive_arg(d);
    if (n < 0) return fail(dos::error_invalid_drive);
    drive_entry *e = drive(n);
    // Remote drives (and CD-ROM drives, which DOS reaches through a
    // redirector) show bit 12; local block devices their driver attributes.
    dx = (e->kind == kind_remote || e->kind == kind_cdfs) ? 0x1000 : 0x0842;
    return 0;
}

err ioctl_get_drive_map(uint8_t d, uint8_t &last)
{
    last = 0;
    int n = drive_arg(d);
    if (n < 0) return fail(dos::error_invalid_drive);
    // A: and B: on one floppy drive: the same host directory.
    drive_entry *a = drive(0), *b = drive(1);
    if ((n == 0 || n == 1) && a && b && a->kind == kind_floppy && b->kind == kind_floppy
        && std::strcmp(a->root, b->root) == 0)
        last = uint8_t(state().current_drive == 1 ? 2 : 1);
    return 0;
}

err free_space(uint8_t d, uint16_t &spc, uint16_t &free_clusters, uint16_t &bps, uint16_t &total_clusters)
{
    spc = free_clusters = bps = total_clusters = 0;
    int n = drive_arg(d);
    if (n < 0) return fail(dos::error_invalid_drive);
    if (drive_ready(n, false)) return dos::error_invalid_drive;
    uint64_t free_bytes, total_bytes;
    space_of(*drive(n), free_bytes, total_bytes);
    // Clusters of at most 32 KiB, counts within 16 bits: 2 GB - 32 KB at most.
    uint32_t s = 1;
    while (s < 64 && total_bytes / (512ull * s) > 65535) s *= 2;
    uint64_t cluster = 512ull * s;
    spc = uint16_t(s);
    bps = 512;
    total_clusters = uint16_t(std::min<uint64_t>(total_bytes / cluster, 65535));
    free_clusters = uint16_t(std::min<uint64_t>(free_bytes / cluster, 65535));
    return 0;
}

err lfn_free_space(const char *root, ext_free_space &out)
{
    out = ext_free_space{};
    int n = drive_of_root(root);
    if (n < 0) return fail(dos::error_invalid_drive);
    if (drive_ready(n, false)) return finish(use_fallback_error, errors_of::lfn_free_space);
    uint64_t free_bytes, total_bytes;
    space_of(*drive(n), free_bytes, total_bytes);
    out.sectors_per_cluster = 8;
    out.bytes_per_sector = 512;
    out.free_clusters = uint32_t(std::min<uint64_t>(free_bytes / 4096, 0xFFFFFFFFu));
    out.total_clusters = uint32_t(std::min<uint64_t>(total_bytes / 4096, 0xFFFFFFFFu));
    return 0;
}

err lfn_volume_info(const char *root, volume_info &out)
{
    out = volume_info{};
    int n = drive_of_root(root);
    if (n < 0) return fail(dos::error_path_not_found);
    drive_entry *d = drive(n);
    if (d->no_lfn) return lfn_unsupported;
    if (drive_ready(n, false)) return finish(use_fallback_error, errors_of::lfn_volume_info);
    out.fs_name = d->kind == kind_cdfs ? "CDFS" : "FAT";
    out.flags = 0x4002; // long-name services, case preserved
    out.max_name = 255;
    out.max_path = 260;
    return 0;
}

err get_media_info(uint8_t d, media_info &out)
{
    out = media_info{};
    int n = drive_arg(d);
    if (n < 0) return fail(dos::error_invalid_drive);
    drive_entry *e = drive(n);
    if (e->kind == kind_remote) return fail(dos::error_invalid_function);
    // 6900h never raises a critical error: a drive that is not ready fails.
    if (e->not_ready || !e->root[0] || access(e->root, F_OK) != 0)
        return fail(dos::error_not_ready, errors_of::media_info);
    out.serial = serial_of(*e);
    char label[12];
    std::snprintf(label, sizeof label, "%-11s", e->has_label ? e->label : "NO NAME");
    std::memcpy(out.label, label, 12);
    const char *type = e->kind == kind_floppy ? "FAT12   " : e->kind == kind_cdfs ? "CDFS    " : "FAT16   ";
    std::memcpy(out.fs_type, type, 9);
    return 0;
}

} // namespace dos
