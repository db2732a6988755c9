// The resources appended behind the shell's executable image and the layout
// of the strings resource. Shared by the shell and the build tools that write
// and check the chain, so both read it the one way.
#pragma once
#include <cstddef>
#include <cstdint>

// Each resource is its data followed by this trailer; the chain is read
// backwards from the end of the file.
struct resource_trailer {
    uint32_t length; // bytes of data in front of the trailer
    uint16_t type;
    uint16_t version;
    char magic[8]; // "VESKARD "
};
constexpr size_t resource_trailer_size = 16;
constexpr char resource_magic[] = "VESKARD ";

enum : uint16_t {
    resource_strings = 0,  // version 3: the messages
    resource_critical = 1, // version 0: fail-only handler, version 3: full handler
    resource_tags = 2,     // version 0: tag-length-value items
    resource_any = 0x8001,
};

// Trailer bytes to fields (little-endian); false without the magic.
bool resource_trailer_read(const uint8_t *bytes, resource_trailer &t);
void resource_trailer_write(const resource_trailer &t, uint8_t *bytes);

// Strings resource: magic, 0Dh 0Ah 1Ah 00h, u16 count, u16 text bytes,
// count x {u16 offset, u16 length with NUL}, texts.
constexpr char strings_magic[] = "Talmora STRINGS v3";
constexpr size_t strings_magic_size = 18;
constexpr size_t strings_header_size = 26;

// Checks an index and text area as read from the resource (offsets still
// counted from the text area): every entry is empty, or lies inside the text
// area and ends in a NUL. Returns 0, or -1 for the first bad entry.
int strings_index_check(const uint8_t *index, size_t count, const uint8_t *texts, size_t text_bytes);
