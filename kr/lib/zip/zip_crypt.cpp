// Traditional zip decryption: three keys driven by the plain bytes through
// the CRC-32 table, the 12-byte header whose last byte checks the password,
// and the input stream's decryption of each refill.
#include <cstring>

#include "stream.h"
#include "zip.h"
#include "zip_internal.h"

char zip_password[zip_password_bytes];
uint32_t zip_keys[3];

void zip_update_keys(uint8_t plain)
{
    zip_keys[0] = crc32_byte(zip_keys[0], plain);
    zip_keys[1] = (zip_keys[1] + (zip_keys[0] & 0xFF)) * 134775813u + 1;
    zip_keys[2] = crc32_byte(zip_keys[2], uint8_t(zip_keys[1] >> 24));
}

void zip_init_keys(const char *password)
{
    zip_keys[0] = 0x12345678;
    zip_keys[1] = 0x23456789;
    zip_keys[2] = 0x34567890;
    for (const char *p = password; *p; p++) zip_update_keys(uint8_t(*p));
}

uint8_t zip_decrypt_byte(uint8_t cipher)
{
    const unsigned t = (zip_keys[2] | 2) & 0xFFFF;
    const uint8_t plain = uint8_t(cipher ^ ((t * (t ^ 1)) >> 8));
    zip_update_keys(plain);
    return plain;
}

void zip_decrypt_buffer(uint8_t *bytes, unsigned count)
{
    for (unsigned i = 0; i < count; i++) bytes[i] = zip_decrypt_byte(bytes[i]);
}

namespace {

// The header decrypted with the keys of zip_password: its last byte against
// the check byte. On a match the keys stand behind the header.
bool header_matches(const uint8_t (&header)[zip_crypt_header_bytes], uint8_t check)
{
    zip_init_keys(zip_password);
    uint8_t last = 0;
    for (uint8_t b : header) last = zip_decrypt_byte(b);
    return last == check;
}

} // namespace

int zip_check_header()
{
    const uint8_t *data = nullptr;
    if (stream_need(zip_crypt_header_bytes, &data) < zip_crypt_header_bytes) return -1;
    uint8_t header[zip_crypt_header_bytes];
    std::memcpy(header, data, sizeof header);
    INPUT.index = uint16_t(INPUT.index + zip_crypt_header_bytes);
    // A member with a data descriptor may not know its CRC when the header
    // is written: its check byte is then the high byte of the DOS time.
    const uint8_t check =
        (zip_local.flags & zip_bit_descriptor) ? uint8_t(zip_local.time >> 8) : uint8_t(zip_local.crc32 >> 24);
    if (!header_matches(header, check)) {
        zip_password[0] = 0;
        if (!zip_dialogs.password(zip_password, sizeof zip_password) || !zip_password[0]) return -1;
        if (!header_matches(header, check)) return -1;
    }
    // What the buffer already holds behind the header is decrypted in place,
    // so that the decoder starts on plain data; every refill follows.
    zip_decrypt_buffer(INPUT.buffer + INPUT.index, unsigned(INPUT.count - INPUT.index));
    decrypt_hook = zip_decrypt_buffer;
    INPUT.flags |= stream_decrypt;
    return 0;
}
