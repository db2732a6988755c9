// Test probe, run as X.COM or X.EXE by the shell: prints what a program
// gets from EXEC, one item a line:
//   psp SSSS               the segment of its PSP
//   argv N [word]          each host argument after argv[0]
//   tail LEN [text] CR|noCR the PSP's length byte and tail (at most 127 bytes)
//   fcb1 D NNNNNNNN EEE    the unopened FCBs at PSP:5Ch and PSP:6Ch
//   fcb2 D NNNNNNNN EEE
//   env NAME=value         each string of the environment block
#include <algorithm>
#include <cstdio>
#include <string>

#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace {

void print_fcb(const char *label, uint16_t psp, uint16_t at)
{
    dos::fcb_record fcb = {};
    mem::read_bytes(mem::make_far(psp, at), &fcb, 12);
    std::printf("%s %u %.8s %.3s\n", label, fcb.drive, fcb.name, fcb.ext);
}

} // namespace

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0) return 1;
    uint16_t psp = dos::get_psp();
    std::printf("psp %04X\n", psp);
    for (int i = 1; i < argc; i++) std::printf("argv %d [%s]\n", i, argv[i]);
    psp::layout record;
    mem::read_bytes(mem::make_far(psp, 0), &record, sizeof record);
    unsigned len = record.tail_length;
    std::string tail(record.tail, std::min<size_t>(len, sizeof record.tail));
    bool cr = len < sizeof record.tail && record.tail[len] == '\r';
    std::printf("tail %u [%s] %s\n", len, tail.c_str(), cr ? "CR" : "noCR");
    print_fcb("fcb1", psp, psp::fcb1_at);
    print_fcb("fcb2", psp, psp::fcb2_at);
    uint16_t env = record.env;
    for (unsigned off = 0; off < 0x8000 && mem::peek8(mem::make_far(env, uint16_t(off)));) {
        std::string var;
        for (uint8_t c; off < 0x8000 && (c = mem::peek8(mem::make_far(env, uint16_t(off++)))) != 0;) var += char(c);
        std::printf("env %s\n", var.c_str());
    }
    return 0;
}
