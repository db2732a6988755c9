// The commander's codecs on a scratch drive: the input as a file read
// through INPUT, OUTPUT to a file, as the zip code sets both up.
#pragma once
#include <cstdint>
#include <string>

#include "codec.h"
#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "kr_program.h"
#include "stream.h"

namespace fuzz {

inline void start_codecs()
{
    make_drive();
    quiet_stdout();
    start_kr_program();
}

// INPUT over C:\name holding data, OUTPUT over C:\OUT.BIN.
inline void open_codec_streams(const char *name, const uint8_t *data, size_t size, uint16_t input_size)
{
    std::string in = put_file(name, data, size);
    host_remove("OUT.BIN");
    INPUT.size = input_size;
    FUZZ_CHECK(stream_open(in.c_str(), 0) > 0);
    OUTPUT.size = codec_window_size;
    FUZZ_CHECK(stream_open("C:\\OUT.BIN", 1) > 0);
}

inline void close_codec_streams()
{
    stream_close(OUTPUT);
    stream_close(INPUT);
}

} // namespace fuzz
