// Styles compiled from the default kr.ini's [Style] section and the default
// style files, and the colours they give painted lines.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../stream/stream_fixture.h"
#include "app_facts.h"
#include "edit.h"
#include "screen.h"
#include "style.h"

namespace {

const char *const kr_ini = "[Style]\nasm=asm\ninc=asm\nc=c\nh=c\ncpp=c\nhpp=c\n";

const char *const default_style = R"([.]
00=.color
01=.control
02=.quote
03=.number
04=.$
05=.operator

[.color]
00=A 07
[.control]
00=O 40
[.quote]
00=Q XB
[.number]
00=D XB
[.$]
00=C XB $\
[.operator]
00=C XF .:!|/<[{()}]>,-*+?%&=^~";"
)";

const char *const asm_style = R"([.]
00=[default]
01=.regs
02=.cs
03=.acc
04=.base
05=.seg
06=.call
07=.jmp
08=.dir
09=.x86
10=.32
11=.if
12=.ifdef
13=.include
14=.comment

[.if]
00=W X2 if else elseif endif while break endw
[.ifdef]
00=B X2 ifdef ifndef
[.comment]
00=B X8 ";"
[.include]
00=B X2 include
[.cs]
00=W X5 cs ds es ss
[.base]
00=W X6 rbp rsi rdi rbx ebp esi edi ebx bp si di bx bh bl
[.acc]
00=W X4 rax eax ax ah al
[.regs]
00=W X2 rcx rdx rsp ecx edx esp cx dx sp cl dl ch dh
[.jmp]
00=W X9 jmp ja jb jc jz jna jnb jnc jnz jna jnz je jne jae jbe jl jg jle jge js jns
[.call]
00=W X6 call invoke int ret iret
[.dir]
00=W XF public local extrn label proto proc near far endp ends size struc
01=segment seg offset ptr byte word dword db dw dd equ textequ
02=pascal c stdcall end externdef model compact large macro endm
[.seg]
00=W XF code data stack _text _data flat
[.x86]
00=W X3
01=mov movzx movsx xchg cwb cbw lodsb stosb lodsw stosw movsb movsw
02=push pop popa pusha lea les lds
03=and or xor not neg add adc sub sbb shl shr dec inc
04=cmp test cld std clc stc mul div imul idiv
05=rep repe repne repz repnz in out aam org
[.32]
00=W XB
01=lodsd stosd movsd
)";

const char *const c_style = R"([.]
00=[default]
01=.c.words
02=.#
03=.//
04=./**/

[.#]
00=B X2 #
[.//]
00=B X8 //
[./**/]
00=N X8 /* */
[.c.words]
00=W XF const operator char int long void typedef struct
01=if else for do while break continue goto return
02=switch case default public extern
)";

struct style_test : streams {
    std::vector<char> store;
    edit_object o{};
    char name[256] = {};

    void SetUp() override
    {
        streams::SetUp();
        std::strcpy(config_directory, "C:\\");
        std::strcpy(ini_path, "C:\\KR.INI");
        write("kr.ini", kr_ini);
        mkdir((c.root + "/style").c_str(), 0755);
        write("style/default", default_style);
        write("style/asm", asm_style);
        write("style/c", c_style);
        current_edit = &o;
    }
    void TearDown() override
    {
        style_free(o);
        current_edit = nullptr;
        streams::TearDown();
    }
    // Written with CR LF, as the program writes its default files.
    void write(const std::string &file, const std::string &text)
    {
        std::string dos;
        for (char ch : text) dos += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        std::ofstream(c.root + "/" + file, std::ios::binary) << dos;
    }
    void open(const char *file, const std::vector<std::string> &lines)
    {
        constexpr unsigned line_size = 128;
        store.assign(line_size * (lines.size() + 1), 0);
        for (size_t i = 0; i < lines.size(); i++) std::strncpy(&store[i * line_size], lines[i].c_str(), line_size - 1);
        style_free(o);
        o = edit_object{};
        std::strcpy(name, file);
        o.file_name = name;
        o.text = store.data();
        o.flags = edit_store_allocated | edit_syntax;
        o.line_size = line_size;
        o.capacity = uint16_t(lines.size() + 1);
        o.line_count = uint16_t(lines.size());
        o.highlight_attribute = 0x07; // the editor's colour before a base rule
        ASSERT_EQ(style_load(), 0);
    }
    // The attributes of a line, one character a cell: the low digit when
    // the background is 0, else '*'.
    std::string colours(unsigned index)
    {
        bios::cell cells[style_cells];
        for (bios::cell &cell : cells) cell = bios::cell{' ', o.highlight_attribute};
        const char *line = edit_line_address(index);
        const unsigned length = unsigned(std::strlen(line));
        style_color_line(index, cells, line, length);
        std::string out;
        for (unsigned i = 0; i + o.first_column < length && i < style_cells; i++)
            out += cells[i].attr >> 4 ? '*' : "0123456789ABCDEF"[cells[i].attr & 15];
        return out;
    }
};

struct line_case {
    const char *file;
    std::vector<std::string> lines;
    unsigned index;
    const char *expected;
};

TEST_F(style_test, lines_take_the_colours_of_their_style)
{
    const line_case cases[] = {
        // asm colours from ";", over the default's operator and number colours.
        {"prog.asm", {"mov ax,1 ; x"}, 0, "333744FB7888"},
        {"prog.asm", {"mov ax,1 ; a,1"}, 0, "333744FB788888"},
        {"PROG.INC", {"MOV AX,1"}, 0, "333744FB"},
        // A comment opened on an earlier line colours the lines up to "*/".
        {"x.c", {"int a; /* begin", "while x", "end */ y"}, 1, "8888888"},
        {"x.c", {"int a; /* begin", "while x", "end */ y"}, 2, "88888877"},
        {"x.c", {"/* a */ int", "while"}, 1, "FFFFF"},
        {"x.c", {"int a; /* b */ c /* d"}, 0, "FFF77F788888887778888"},
        // A keyword inside a quoted string keeps the quote colour.
        {"x.c", {"char *s = \"if x\";"}, 0, "FFFF7F77F7BBBBBBF"},
        {"x.c", {"a 'b if"}, 0, "77BBBBB"},
        {"x.c", {"// if 1"}, 0, "8888888"},
        {"x.c", {"#include <a>"}, 0, "222222222222"},
        // Without an extension the whole name chooses, else "default".
        {"C:\\SRC\\c", {"int 1"}, 0, "FFF7B"},
        {"makefile", {"int 1"}, 0, "7777B"},
        {"x.txt", {"x 0x1F 10h 1st a1 $"}, 0, "77BBBB7BBB77777777B"},
        // Control characters and bytes 80h-FFh; a tab not shown is not one.
        {"x.txt", {"a\x01\x80\tb"}, 0, "7**77"},
    };
    for (const line_case &t : cases) {
        open(t.file, t.lines);
        EXPECT_EQ(colours(t.index), t.expected) << t.file << " line " << t.index << ": " << t.lines[t.index];
    }
}

TEST_F(style_test, the_base_rule_gives_the_highlight_attribute)
{
    open("x.c", {"x"});
    EXPECT_EQ(o.highlight_attribute, 0x07);
    write("style/blue", "[.]\n00=.base\n01=.w\n[.base]\n00=A 17 B0\n[.w]\n00=W XE yes\n01=no\n");
    write("kr.ini", "[Style]\ntxt=blue\n");
    open("a.txt", {"yes no 1"});
    EXPECT_EQ(o.highlight_attribute, 0x17);
    EXPECT_EQ(o.highlight_fill, 0xB0);
    bios::cell cells[style_cells]{};
    style_color_line(0, cells, "yes no", 6);
    EXPECT_EQ(cells[0].attr, 0x1E); // XE over the highlight background 1
    EXPECT_EQ(cells[4].attr, 0x1E); // the words of entry 01 belong to the rule
}

TEST_F(style_test, the_painted_part_starts_at_the_first_shown_column)
{
    open("x.c", {"  int x"});
    o.first_column = 2;
    EXPECT_EQ(colours(0), "FFF77");
}

TEST_F(style_test, a_style_that_includes_itself_is_compiled_once)
{
    write("style/loop", "[.]\n00=[loop]\n01=[other]\n02=.w\n[.w]\n00=W X2 foo\n");
    write("style/other", "[.]\n00=[loop]\n01=.w\n[.w]\n00=W X5 bar\n");
    write("kr.ini", "[Style]\ntxt=loop\n");
    open("a.txt", {"foo bar"});
    EXPECT_EQ(colours(0), "2227555");
}

TEST_F(style_test, a_rule_list_over_the_buffer_is_cut)
{
    std::string big = "[.]\n00=.big\n01=.after\n[.after]\n00=W X2 zzz\n[.big]\n00=W X5 w0000\n";
    for (int n = 1; n < 100; n++) {
        big += (n < 10 ? "0" : "") + std::to_string(n) + "=";
        for (int k = 0; k < 10; k++) big += "w" + std::to_string(10000 + n * 10 + k).substr(1) + " ";
        big += "\n";
    }
    write("style/big", big);
    write("kr.ini", "[Style]\ntxt=big\n");
    uint8_t out[style_buffer_size + 64];
    std::memset(out, 0xEE, sizeof out);
    uint8_t attribute = 7, fill = ' ';
    char path[] = "C:\\STYLE\\BIG";
    const unsigned size = style_compile(path, out, style_buffer_size, attribute, fill);
    EXPECT_LE(size, style_buffer_size);
    EXPECT_GT(size, style_buffer_size - 8);
    EXPECT_EQ(out[style_buffer_size], 0xEE);
    open("a.txt", {"w0000 w0011 w0989 zzz"});
    // The first words made it, the last ones and the rule behind them did not.
    EXPECT_EQ(colours(0), "555557555557777777777");
}

TEST_F(style_test, a_missing_style_file_colours_nothing)
{
    write("kr.ini", "[Style]\ntxt=nothere\n");
    open("a.txt", {"int 1"});
    EXPECT_EQ(colours(0), "77777");
}

} // namespace

namespace {

TEST_F(style_test, painting_an_editor_line_colours_it_by_its_style)
{
    console_init();
    open("x.asm", {"mov ax,1 ; x"});
    o.x = 0;
    o.y = 3;
    o.columns = 20;
    o.rows = 1;
    o.fill = o.highlight_fill = ' ';
    edit_paint_line(0);
    std::string shown, colours;
    for (unsigned i = 0; i < 12; i++) {
        shown += char(screen_get_char(i, 3));
        colours += "0123456789ABCDEF"[screen_get_attribute(i, 3) & 15];
    }
    EXPECT_EQ(shown, "mov ax,1 ; x");
    EXPECT_EQ(colours, "333744FB7888");
}

} // namespace
