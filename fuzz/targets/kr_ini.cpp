// The commander's line reader and INI reader on any file. Every line the
// reader gives is a stretch of the file between line ends, cut at the line
// size, and together they are the whole file; every value the INI reader
// answers is trimmed, short enough and has no comment outside quotes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "ini.h"
#include "machine_state.h"
#include "startup.h"
#include "stream.h"

namespace {

// The file read back from the lines: each line's bytes, then its line end.
void check_lines(const std::string &path, const uint8_t *data, size_t size, uint16_t line_size)
{
    std::vector<char> buffer(line_size);
    FUZZ_CHECK(line_reader_open(path.c_str(), buffer.data(), line_size) > 0);
    size_t at = 0;
    for (const char *line; (line = line_reader_next());) {
        const size_t n = std::strlen(line);
        FUZZ_CHECK(n <= size_t(line_size - 2));
        FUZZ_CHECK(at + n <= size && std::memcmp(data + at, line, n) == 0);
        at += n;
        if (INPUT.line_cut) {
            FUZZ_CHECK(n == size_t(line_size - 2));
            continue;
        }
        if (at == size) break;
        const uint8_t end = data[at++];
        FUZZ_CHECK(end == '\r' || end == '\n' || end == 0);
        if (end == '\r' && at < size && data[at] == '\n') ++at;
    }
    FUZZ_CHECK(line_reader_next() == nullptr);
    FUZZ_CHECK(at == size);
    stream_close(INPUT);
}

void check_value(const char *value)
{
    if (!value) return;
    const size_t n = std::strlen(value);
    FUZZ_CHECK(n > 0 && n <= 257);
    FUZZ_CHECK(value[0] != ' ' && value[0] != '\t');
    bool quoted = false;
    for (size_t i = 0; i < n; ++i) {
        if (value[i] == '"') quoted = !quoted;
        FUZZ_CHECK(value[i] != ';' || quoted);
    }
    FUZZ_CHECK(INPUT.handle == -1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    machine::reset_local(machine::layout_settings{});
    if (fs::init_fresh_machine("/nonexistent/probe") != 0) std::abort();
    long_names_active = 0x71;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::put_file("FUZZ.INI", data, size);
    check_lines(path, data, size, 259);
    check_lines(path, data, size, 5);
    // Lookups of the first section and key the file names, and of fixed ones.
    std::string section = "Load", key = "00";
    const std::string text(reinterpret_cast<const char *>(data), size);
    const size_t open = text.find('['), close = text.find(']', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos && close - open < 64)
        section = text.substr(open + 1, close - open - 1);
    const size_t equals = text.find('=', close == std::string::npos ? 0 : close);
    if (equals != std::string::npos) {
        const size_t line = text.find_last_of("\r\n", equals);
        const size_t from = line == std::string::npos ? 0 : line + 1;
        if (equals - from < 64) key = text.substr(from, equals - from);
    }
    if (section.find('\0') != std::string::npos) section = "Load";
    if (key.find('\0') != std::string::npos) key = "00";
    check_value(ini_read_entry(section.c_str(), key.c_str(), path.c_str()));
    check_value(ini_read_entry("Load", "00", path.c_str()));
    return 0;
}
