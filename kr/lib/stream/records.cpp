// The two stream records, their buffers, and the opening and closing of
// their files.
#include <cstring>

#include "dos_layer.h"
#include "file_list.h"
#include "stream.h"
#include "talmora/dos.h"

stream_record INPUT, OUTPUT;

int (*progress_hook)(int which) = nullptr;
void (*decrypt_hook)(uint8_t *bytes, unsigned count) = nullptr;
edit_source_hooks edit_source = {nullptr, nullptr};
uint32_t memory_source_start = 0, memory_source_end = 0;
uint16_t copy_skipped = 0;

namespace {

// Until the message boxes exist, the DOS layer's error-box seam shows it.
void error_box_stand_in(const char *title, const char *text) { reports.error_box(title ? title : "Error", text); }

constexpr uint16_t open_read_deny_write = 0x20;

} // namespace

stream_report_hooks stream_reports = {error_box_stand_in};

int stream_init(stream_record &s, uint16_t size)
{
    const int16_t handle = s.handle;
    s = stream_record{};
    s.handle = handle;
    if (size == 0) {
        s.buffer = reinterpret_cast<uint8_t *>(shared_text_buffer);
        s.size = shared_text_size;
        s.flags = stream_shared_buffer;
        return 1;
    }
    mem::far_ptr block = far_malloc(size);
    if (is_null(block)) return 0;
    // A buffer of 65,535 bytes starts at offset 0 of the paragraph after the
    // header, so that every byte of it can be indexed within one segment
    // (the heap gives such a request the paragraph to spare).
    const mem::far_ptr start = size == 0xFFFF ? mem::make_far(uint16_t(block.seg + 1), 0) : block;
    uint8_t *bytes = mem::at(start, size);
    if (!bytes) {
        far_free(block);
        return 0;
    }
    s.buffer = bytes;
    s.block = block;
    s.size = size;
    return 1;
}

void stream_free_buffer(stream_record &s)
{
    if (!is_null(s.block)) far_free(s.block);
    s.block = {};
    s.buffer = nullptr;
}

int stream_open(const char *name, int mode)
{
    stream_record &s = mode == 1 ? OUTPUT : INPUT;
    const int handle = mode == 1 ? create_output_file(name) : open_or_report(name, 0, dos::action_open);
    if (handle <= 0) return handle;
    if (!stream_init(s, s.size)) {
        file_close(handle);
        stream_reports.error_box(nullptr, "Not enough space");
        return -1;
    }
    s.handle = int16_t(handle);
    return handle;
}

void stream_close(stream_record &s)
{
    const int handle = s.handle;
    s.handle = -1;
    stream_free_buffer(s);
    if (handle >= 0) file_close(handle);
}

void stream_close_delete(const char *name)
{
    stream_close(OUTPUT);
    file_delete(name);
}

int copy_open_files(const char *source, const char *target)
{
    kr_errno = 0;
    const int out = stream_open(target, 1);
    if (out < 0) return -1;
    if (out == 0) {
        copy_skipped = 1;
        return 0;
    }
    const int in = stream_open(source, 0);
    if (in <= 0) {
        const uint16_t saved = kr_errno;
        stream_close_delete(target);
        kr_errno = saved;
        return -1;
    }
    return in;
}

int open_in_directory(const char *directory, const char *archive_name)
{
    char path[full_path_bytes];
    if (!path_join(path, sizeof path, directory, archive_name)) return error_open_file(archive_name);
    const int handle = file_open(path, open_read_deny_write, 0, dos::action_open);
    return handle < 0 ? error_open_file(path) : handle;
}

int open_in_directory(const file_list &list)
{
    return open_in_directory(list.path ? list.path : "", list.archive ? list.archive : "");
}
