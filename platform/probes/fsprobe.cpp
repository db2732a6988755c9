// A parent for the file-system tests with EXEC. Commands, left to right:
//   create PATH          creates PATH, prints "HANDLE n"
//   private PATH         opens PATH read/write, not inherited, prints "PRIVATE n"
//   run PATH [WORD...]   EXEC PATH with the words as its tail (ended by "--")
//   cat N                prints what handle N holds from its start
//   cd DIR               changes the DOS directory
//   cwd                  prints the current directory of the current drive
//   setattr PATH N       sets the attributes of PATH to N
//   attr PATH            prints "ATTR n" for PATH
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

int run(int argc, char **argv, int &i)
{
    const char *path = argv[i++];
    std::string tail;
    while (i < argc && std::strcmp(argv[i], "--") != 0) tail += std::string(" ") + argv[i++];
    if (i < argc) i++;
    uint16_t seg, largest;
    if (dos::alloc(0x10, seg, largest) != 0) return 8;
    uint8_t buf[128] = {};
    buf[0] = uint8_t(tail.size() > 126 ? 126 : tail.size());
    std::memcpy(buf + 1, tail.data(), buf[0]);
    buf[1 + buf[0]] = '\r';
    mem::write_bytes(mem::make_far(seg, 0), buf, sizeof buf);
    dos::exec_block b = {};
    b.tail = mem::make_far(seg, 0);
    dos::err e = dos::exec(path, b);
    std::printf("EXEC %u CODE %u\n", e, dos::get_return_code() & 0xFF);
    dos::free(seg);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0) return 1;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    for (int i = 1; i < argc;) {
        std::string cmd = argv[i++];
        uint16_t h;
        if (cmd == "create" && i < argc) {
            dos::err e = dos::create(argv[i++], 0, h);
            if (e)
                std::printf("CREATE ERROR %u\n", e);
            else
                std::printf("HANDLE %u\n", h);
        } else if (cmd == "private" && i < argc) {
            dos::err e = dos::open(argv[i++], 0x82, h);
            if (e)
                std::printf("OPEN ERROR %u\n", e);
            else
                std::printf("PRIVATE %u\n", h);
        } else if (cmd == "run" && i < argc) {
            if (int rc = run(argc, argv, i)) return rc;
        } else if (cmd == "cat" && i < argc) {
            h = uint16_t(std::atoi(argv[i++]));
            uint32_t pos;
            dos::seek(h, 0, 0, pos);
            char buf[512];
            uint16_t got = 0;
            std::string text;
            while (dos::read(h, buf, sizeof buf, got) == 0 && got) text.append(buf, got);
            std::printf("CAT [%s]\n", text.c_str());
        } else if (cmd == "cd" && i < argc) {
            std::printf("CD %u\n", dos::chdir(argv[i++]));
        } else if (cmd == "setattr" && i + 1 < argc) {
            const char *path = argv[i++];
            std::printf("SETATTR %u\n", dos::set_attributes(path, uint16_t(std::atoi(argv[i++]))));
        } else if (cmd == "attr" && i < argc) {
            uint16_t a = 0;
            dos::err e = dos::get_attributes(argv[i++], a);
            std::printf("ATTR %u %u\n", e, a);
        } else if (cmd == "cwd") {
            std::string cwd;
            dos::get_cwd(0, cwd);
            std::printf("CWD %c:\\%s\n", 'A' + dos::get_drive(), cwd.c_str());
        } else {
            std::printf("BAD %s\n", cmd.c_str());
            return 2;
        }
    }
    return 0;
}
