// The totals behind a directory and an argument, and the free space.
#include "dir_state.h"
#include "messages.h"
#include "talmora/dos.h"

void dir_file_totals(uint32_t files, uint64_t bytes)
{
    if (dir_opts.bare) return;
    show_message(126, dir_group_number(files));
    show_message(127, dir_group_number(bytes));
    dir_count_line();
    dir_totals_shown = true;
}

int dir_grand_totals(uint32_t files, uint64_t bytes)
{
    if (dir_opts.bare) return 0;
    dir_end_line();
    show_message(128);
    dir_count_line();
    dir_file_totals(files, bytes);
    return 0;
}

namespace {

constexpr uint64_t mega_threshold = uint64_t(1) << 31;

// Free space in bytes, or in megabytes (with " Mega") from 2 GB on.
std::string free_space_text(const std::string &path)
{
    std::string root = path.substr(0, 2) + "\\";
    dos::ext_free_space ext{};
    if (dos::lfn_free_space(root.c_str(), ext) == 0 && ext.free_bytes() >= mega_threshold) {
        // twenty halvings, from the cluster size while it is even, else from the count
        uint32_t cluster = ext.sectors_per_cluster * ext.bytes_per_sector, count = ext.free_clusters;
        for (int i = 0; i < 20; i++) {
            if (cluster % 2 == 0)
                cluster /= 2;
            else
                count /= 2;
        }
        return dir_group_number(uint64_t(cluster) * count) + " Mega";
    }
    uint16_t spc = 0, free = 0, bps = 0, total = 0;
    uint32_t bytes = 0;
    if (dos::free_space(uint8_t(path[0] - 'A' + 1), spc, free, bps, total) == 0) bytes = uint32_t(spc) * free * bps;
    return dir_group_number(bytes);
}

} // namespace

void dir_free_space(const std::string &path, uint32_t dirs)
{
    if (dir_opts.bare) return;
    show_message(129, dir_group_number(dirs));
    show_message(130, free_space_text(path));
    dir_count_line();
}
