// Scratch drive and shell files for the message tests.
#include "message_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "resource_format.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "scratch_dir.h"

// Lays out shell files byte by byte and runs code with its DOS output caught. Texts become one
// strings resource, with_chain hangs it behind an image, and put_file stores the result on the
// drive. scratch_root starts the machine on its first call, which put_file and capture make
// themselves. no_text is compared by value, so a real text of the single byte 1 counts as absent
// too.
const std::string no_text = std::string(1, '\x01');

const std::string &scratch_root()
{
    static std::string root = [] {
        std::string dir = make_scratch_dir("shellmsg");
        static std::string remove_at_exit = dir;
        // The handler can't capture dir, so it reads a static copy, built before the registration
        // and therefore destroyed only after the handler has run.
        std::atexit([] { std::filesystem::remove_all(remove_at_exit); });
        setenv("TALMORA_DRIVES", ("C=" + dir).c_str(), 1);
        static char arg0[] = "message_tests";
        static char *argv[] = {arg0, nullptr};
        if (machine::start(1, argv) != 0) ADD_FAILURE() << "machine::start failed";
        return dir;
    }();
    return root;
}

void put_file(const std::string &name, const std::string &bytes)
{
    std::ofstream(scratch_root() + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string with_chain(const std::string &image, const std::vector<test_resource> &chain)
{
    std::string out = image;
    for (const test_resource &r : chain) {
        uint8_t t[resource_trailer_size];
        resource_trailer_write({uint32_t(r.data.size()), r.type, r.version, {}}, t);
        out += r.data;
        out.append(reinterpret_cast<const char *>(t), sizeof t);
    }
    return out;
}

std::string strings_resource_of(const std::vector<std::string> &texts)
{
    std::string index, area;
    auto put16 = [](std::string &s, unsigned v) {
        s += char(v & 0xFF);
        s += char(v >> 8);
    };
    for (const std::string &t : texts) {
        if (t == no_text) {
            put16(index, 0);
            put16(index, 0);
            continue;
        }
        put16(index, unsigned(area.size()));
        // The length counts the NUL: "ab\n" as the first text gives offset 0 and length 4, and the
        // next text starts at 4.
        put16(index, unsigned(t.size() + 1));
        area += t + '\0';
    }
    // The NUL is added as a char because appending a literal stops at its first NUL.
    std::string r = std::string(strings_magic, strings_magic_size) + "\r\n\x1a" + '\0';
    put16(r, unsigned(texts.size()));
    put16(r, unsigned(area.size()));
    return r + index + area;
}

// Points handles 1 and 2 at scratch files while fn runs.
captured capture(void (*fn)(void *), void *arg)
{
    scratch_root();
    // Text still buffered belongs to the old handle and would otherwise land in the capture file.
    crt::fflush(crt::c_stdout);
    uint16_t saved[2], files[2];
    const char *names[2] = {"C:\\CAPOUT.TXT", "C:\\CAPERR.TXT"};
    for (int k = 0; k < 2; k++) {
        dos::dup(uint16_t(1 + k), saved[k]);
        dos::create(names[k], 0, files[k]);
        dos::force_dup(files[k], uint16_t(1 + k));
        dos::close(files[k]);
    }
    fn(arg);
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    captured c;
    for (int k = 0; k < 2; k++) {
        // The capture file is read only after the saved handle has taken its place back.
        dos::force_dup(saved[k], uint16_t(1 + k));
        dos::close(saved[k]);
        std::ifstream in(scratch_root() + (k ? "/CAPERR.TXT" : "/CAPOUT.TXT"), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        (k ? c.err : c.out) = ss.str();
    }
    return c;
}
