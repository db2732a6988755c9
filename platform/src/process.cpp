// Program segment prefixes, environment blocks and command tails.
#include "process.h"

#include <cctype>
#include <cstring>

#include "machine_state.h"
#include "mcb.h"
#include "talmora/env_block.h"
#include "talmora/memory.h"
#include "talmora/psp.h"
#include "talmora/vector_table.h"

namespace proc {

using mem::make_far;

// PATH is held back until the loop ends, so it comes last wherever TALMORA_PATH stood in envp; an
// empty TALMORA_PATH still yields "PATH=".
std::vector<std::string> host_dos_environment(char **envp)
{
    std::vector<std::string> out;
    const char *dos_path = nullptr;
    for (char **e = envp; e && *e; e++) {
        const char *v = *e;
        if (std::strncmp(v, "TALMORA_", 8) == 0) {
            if (std::strncmp(v, "TALMORA_PATH=", 13) == 0) dos_path = v + 13;
            continue;
        }
        if (std::strncmp(v, "PATH=", 5) == 0 || !std::strchr(v, '=')) continue;
        out.emplace_back(v);
    }
    if (dos_path) out.push_back(std::string("PATH=") + dos_path);
    return out;
}

std::string env_block_bytes(const std::vector<std::string> &vars, const std::string &program)
{
    std::string strings;
    for (const std::string &v : vars) {
        strings += v;
        strings += '\0';
    }
    return env_block_from_strings(strings, program);
}

dos::err place_env_block(const std::string &bytes, uint16_t owner, uint16_t &seg)
{
    if (bytes.size() > env_block::max_bytes) return dos::error_bad_environment;
    // Rounds up to whole paragraphs: 33 bytes take 3, which leaves 15 bytes of padding to clear
    // below.
    uint16_t paras = uint16_t((bytes.size() + 15) / 16), largest;
    if (dos::err e = mcb::alloc_for(owner, paras, seg, largest)) return e;
    mem::write_bytes(make_far(seg, 0), bytes.data(), bytes.size());
    size_t pad = size_t(paras) * 16 - bytes.size();
    // The block may hold bytes of an earlier owner, so the unused end is zeroed.
    if (uint8_t *p = mem::at(make_far(seg, uint16_t(bytes.size())), pad)) std::memset(p, 0, pad);
    return 0;
}

dos::err env_used_bytes(uint16_t seg, std::string &vars)
{
    vars.clear();
    uint32_t lin = uint32_t(seg) << 4;
    // A segment near the end of the image has less than a full block behind it; the search is cut
    // to what is there, and at_linear would refuse a longer range.
    size_t avail = lin < mem::image_size ? std::min<size_t>(env_block::max_bytes, mem::image_size - lin) : 0;
    const uint8_t *p = mem::at_linear(lin, avail);
    if (!p || avail < 2) return dos::error_bad_environment;
    // A leading NUL means no strings at all, which is success with vars empty.
    if (p[0] == 0) return 0;
    for (size_t i = 1; i < avail; i++)
        if (p[i] == 0 && p[i - 1] == 0) {
            // i is the extra NUL, so i bytes keep the last string's own NUL: for A=1 and B=2 the
            // extra one is at index 8 and vars gets 8 bytes.
            vars.assign(reinterpret_cast<const char *>(p), i);
            return 0;
        }
    return dos::error_bad_environment;
}

std::string env_block_from_strings(const std::string &strings, const std::string &program)
{
    std::string b = strings;
    // With no strings the block still needs two NULs before the word; otherwise the program name
    // would follow a single one.
    if (b.empty()) b += '\0';
    b += '\0';
    b += char(env_block::program_strings & 0xFF);
    b += char(env_block::program_strings >> 8);
    b += program;
    b += '\0';
    return b;
}

std::string mcb_name_of(const std::string &program)
{
    size_t slash = program.find_last_of("\\/:");
    std::string base = slash == std::string::npos ? program : program.substr(slash + 1);
    // The first dot cuts, not the last: C:\BIN\a.b.exe becomes A.
    size_t dot = base.find('.');
    if (dot != std::string::npos) base.resize(dot);
    for (char &c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (base.size() > 8) base.resize(8);
    return base;
}

void name_program_blocks(uint16_t psp, uint16_t env_seg, const std::string &program)
{
    std::string name = mcb_name_of(program);
    mcb::set_owner(psp, psp);
    mcb::set_name(mcb::header_of(psp), name);
    // env_seg 0 means no environment. Otherwise the PSP becomes its owner too, so that
    // mcb::free_owned_by(psp) releases both blocks.
    if (env_seg) {
        mcb::set_owner(env_seg, psp);
        mcb::set_name(mcb::header_of(env_seg), name);
    }
}

dos::err make_psp(uint16_t parent, uint16_t env_seg, const uint8_t *tail, size_t tail_len, uint16_t &psp)
{
    uint16_t largest;
    // A PSP owns itself, but its segment is known only after the allocation, so the block starts
    // out as the system's and changes owner on the next line.
    if (dos::err e = mcb::alloc_for(mcb::owner_system, psp::paragraphs, psp, largest)) return e;
    mcb::set_owner(psp, psp);
    psp::layout p{};
    p.int20[0] = 0xCD;
    p.int20[1] = 0x20;
    // First paragraph past the block as it is now; dos::resize does not update this field.
    p.top = uint16_t(psp + mcb::size_of(mcb::header_of(psp)));
    p.call_dispatch[0] = 0x9A;
    // The three vectors are copied as they stand at this moment, so a handler the program is to
    // inherit must be installed before this call.
    p.terminate = mem::peek32(ivt::entry(0x22));
    p.ctrl_break = mem::peek32(ivt::entry(0x23));
    p.critical = mem::peek32(ivt::entry(0x24));
    p.parent = parent ? parent : psp;
    // The handle table: the parent's, else the standard five handles.
    static const uint8_t standard[5] = {0, 0, 0, 1, 2};
    if (parent && parent != psp) {
        mem::read_bytes(psp::jft(parent), p.jft, sizeof p.jft);
    } else {
        // All entries are marked closed before the first five are opened; handles 0, 1 and 2 share
        // one entry number.
        std::memset(p.jft, psp::jft_closed, sizeof p.jft);
        std::memcpy(p.jft, standard, sizeof standard);
    }
    p.env = env_seg;
    p.jft_size = psp::jft_entries;
    p.jft_ptr = ivt::pack(psp::jft(psp));
    p.previous = 0xFFFFFFFF;
    p.dos_version = 0x0006;
    // INT 21h followed by RETF: a far call to this field makes a DOS call and returns.
    p.int21_retf[0] = 0xCD;
    p.int21_retf[1] = 0x21;
    p.int21_retf[2] = 0xCB;
    // Byte 0, the drive, stays 0 for the default drive; the blank name and extension mark an FCB
    // without a file.
    std::memset(p.fcb1 + 1, ' ', 11);
    std::memset(p.fcb2 + 1, ' ', 11);
    // A longer tail is cut without an error. The closing 0Dh is not counted: a tail of 3 bytes has
    // tail_length 3 and the 0Dh in tail[3].
    if (tail_len > psp::tail_max) tail_len = psp::tail_max;
    p.tail_length = uint8_t(tail_len);
    if (tail_len) std::memcpy(p.tail, tail, tail_len);
    p.tail[tail_len] = 0x0D;
    mem::write_bytes(make_far(psp, 0), &p, sizeof p);
    return 0;
}

std::string tail_from_argv(int argc, char **argv)
{
    std::string t;
    for (int i = 1; i < argc; i++) {
        t += ' ';
        const char *a = argv[i];
        // An empty argument is quoted as well, or it would vanish between the blanks: the
        // arguments a b (one word) and an empty one give a blank, "a b", a blank and "".
        bool quote = !*a || std::strpbrk(a, " \t") != nullptr;
        if (quote) t += '"';
        t += a;
        if (quote) t += '"';
    }
    return t;
}

std::vector<std::string> split_tail(const std::string &tail)
{
    std::vector<std::string> out;
    size_t i = 0, n = tail.size();
    while (i < n) {
        while (i < n && (tail[i] == ' ' || tail[i] == '\t')) i++;
        if (i >= n) break;
        std::string word;
        bool quoted = false;
        // Quotes switch blank handling on and off inside a word and are dropped, so x" y"z is the
        // one word x yz. A pair of quotes alone gives an empty word, and an unclosed quote runs to
        // the end of the tail.
        while (i < n && (quoted || (tail[i] != ' ' && tail[i] != '\t'))) {
            if (tail[i] == '"')
                quoted = !quoted;
            else
                word += tail[i];
            i++;
        }
        out.push_back(word);
    }
    return out;
}

} // namespace proc
