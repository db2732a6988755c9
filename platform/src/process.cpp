// Program segment prefixes, environment blocks and command tails.
#include "process.h"

#include <cctype>
#include <cstring>

#include "machine_state.h"
#include "mcb.h"
#include "talmora/memory.h"

namespace proc {

using mem::make_far;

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
    if (bytes.size() > env_max) return 10;
    uint16_t paras = uint16_t((bytes.size() + 15) / 16), largest;
    if (dos::err e = mcb::alloc_for(owner, paras, seg, largest)) return e;
    mem::write_bytes(make_far(seg, 0), bytes.data(), bytes.size());
    size_t pad = size_t(paras) * 16 - bytes.size();
    if (uint8_t *p = mem::at(make_far(seg, uint16_t(bytes.size())), pad)) std::memset(p, 0, pad);
    return 0;
}

dos::err env_used_bytes(uint16_t seg, std::string &vars)
{
    vars.clear();
    uint32_t lin = uint32_t(seg) << 4;
    size_t avail = lin < mem::image_size ? std::min<size_t>(env_max, mem::image_size - lin) : 0;
    const uint8_t *p = mem::at_linear(lin, avail);
    if (!p || avail < 2) return 10;
    if (p[0] == 0) return 0;
    for (size_t i = 1; i < avail; i++)
        if (p[i] == 0 && p[i - 1] == 0) {
            vars.assign(reinterpret_cast<const char *>(p), i);
            return 0;
        }
    return 10;
}

std::string env_block_from_strings(const std::string &strings, const std::string &program)
{
    std::string b = strings;
    if (b.empty()) b += '\0';
    b += '\0';
    b += '\x01';
    b += '\0';
    b += program;
    b += '\0';
    return b;
}

std::string mcb_name_of(const std::string &program)
{
    size_t slash = program.find_last_of("\\/:");
    std::string base = slash == std::string::npos ? program : program.substr(slash + 1);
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
    mcb::set_name(uint16_t(psp - 1), name);
    if (env_seg) {
        mcb::set_owner(env_seg, psp);
        mcb::set_name(uint16_t(env_seg - 1), name);
    }
}

dos::err make_psp(uint16_t parent, uint16_t env_seg, const uint8_t *tail, size_t tail_len, uint16_t &psp)
{
    uint16_t largest;
    if (dos::err e = mcb::alloc_for(mcb::owner_system, psp_paragraphs, psp, largest)) return e;
    mcb::set_owner(psp, psp);
    uint8_t *p = mem::at(make_far(psp, 0), 256);
    std::memset(p, 0, 256);
    p[0] = 0xCD;
    p[1] = 0x20;
    uint16_t size = mem::peek16(make_far(uint16_t(psp - 1), 3));
    mem::poke16(make_far(psp, psp_top), uint16_t(psp + size));
    mem::poke8(make_far(psp, 5), 0x9A);
    mem::poke32(make_far(psp, psp_terminate), mem::peek32(make_far(0, 0x22 * 4)));
    mem::poke32(make_far(psp, psp_int23), mem::peek32(make_far(0, 0x23 * 4)));
    mem::poke32(make_far(psp, psp_int24), mem::peek32(make_far(0, 0x24 * 4)));
    mem::poke16(make_far(psp, psp_parent), parent ? parent : psp);
    // The handle table: the parent's, else the standard five handles.
    static const uint8_t standard[5] = {0, 0, 0, 1, 2};
    if (parent && parent != psp) {
        mem::read_bytes(make_far(parent, psp_jft), p + psp_jft, 20);
    } else {
        std::memset(p + psp_jft, 0xFF, 20);
        std::memcpy(p + psp_jft, standard, 5);
    }
    mem::poke16(make_far(psp, psp_env), env_seg);
    mem::poke16(make_far(psp, psp_jft_size), 20);
    mem::poke32(make_far(psp, psp_jft_ptr), uint32_t(psp) << 16 | psp_jft);
    mem::poke32(make_far(psp, psp_prev), 0xFFFFFFFF);
    mem::poke16(make_far(psp, 0x40), 0x0006);
    p[0x50] = 0xCD;
    p[0x51] = 0x21;
    p[0x52] = 0xCB;
    std::memset(p + psp_fcb1 + 1, ' ', 11);
    std::memset(p + psp_fcb2 + 1, ' ', 11);
    if (tail_len > 126) tail_len = 126;
    p[psp_tail] = uint8_t(tail_len);
    if (tail_len) std::memcpy(p + psp_tail + 1, tail, tail_len);
    p[psp_tail + 1 + tail_len] = 0x0D;
    return 0;
}

std::string tail_from_argv(int argc, char **argv)
{
    std::string t;
    for (int i = 1; i < argc; i++) {
        t += ' ';
        const char *a = argv[i];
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
