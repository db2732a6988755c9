// Every template of the build: it loads to the picture its source draws
// (the packed planes unpack to the source's), its block has the size the
// fields give, and it matches its golden dump.
#include <cstdio>

#include "dialog_fixture.h"
#include "host_files.h"
#include "template_pack.h"
#include "templates.h"

namespace {

// Loads each template in the kr_templates table and compares it with two references: the parsed
// .tpl source, cell by cell, and a golden text. dump_of writes that text from the loaded record: a
// heading, one line for each item, then the cells. The dialogs are never shown, so their buffers
// still hold the picture when they are read.
std::string dump_of(const dialog_object &d, const dialog_template &t)
{
    char line[160];
    std::snprintf(line, sizeof line, "%s: %u x %u at %u,%u flags %04X memory %u\n", t.name, d.rect.cols, d.rect.rows,
                  d.rect.x, d.rect.y, template_flags(t), template_memory_size(t));
    std::string s = line;
    const dialog_item *items = dialog_items(d);
    for (unsigned k = 0; k < d.count; k++) {
        const dialog_item &it = items[k];
        // A hotkey of 0 prints as '-', because a zero byte would end the string and cut off the
        // rest of the line.
        std::snprintf(line, sizeof line, "item %u: type %u flags %04X size %u hotkey %c at %u,%u %u x %u%s\n", k,
                      item_type(it), it.flags & ~item_type_mask, it.size, it.hotkey ? it.hotkey : '-', it.rect.x,
                      it.rect.y, it.rect.cols, it.rect.rows, k == d.current ? " current" : "");
        s += line;
    }
    return s + dump_cells(cell_buffer{dialog_buffer(d), d.rect.cols, d.rect.rows});
}

TEST_F(dialog_test, every_template_gives_back_its_source_and_its_golden_dump)
{
    unsigned seen = 0;
    // The table ends with a null pointer.
    for (dialog_template *const *tp = kr_templates; *tp; tp++, seen++) {
        dialog_template &t = **tp;
        SCOPED_TRACE(t.name);
        std::string text;
        // The template's name also names its source and golden files, so the three must agree.
        const std::string path = std::string(TALMORA_SOURCE_DIR) + "/kr/lib/templates/" + t.name + ".tpl";
        ASSERT_TRUE(read_host_file(path, text));
        template_source src;
        std::vector<std::string> errors;
        ASSERT_TRUE(parse_template(text, path, src, errors));
        EXPECT_EQ(template_memory_size(t), template_memory(src));

        dialog_object *d = dialog_load(t);
        ASSERT_NE(d, nullptr);
        const bios::cell *cells = dialog_buffer(*d);
        const palette_tables &p = setup->palette;
        // With this flag the source's attributes are palette indexes, so they go through the
        // active setup's tables before the comparison; without it they are compared as they stand.
        const bool indexes = src.flags & template_colour_indexes;
        for (unsigned i = 0; i < src.cols * src.rows; i++) {
            const uint8_t a = src.attrs[i];
            ASSERT_EQ(cells[i].ch, src.chars[i]) << "cell " << i;
            ASSERT_EQ(cells[i].attr, indexes ? uint8_t(p.background[a >> 4] | p.foreground[a & 15]) : a)
                << "cell " << i;
        }
        EXPECT_TRUE(matches_golden(std::string("dialog/golden/tpl_") + t.name + ".txt", dump_of(*d, t)));
        dialog_close(d);
    }
    // An empty table would otherwise pass with nothing checked.
    EXPECT_GT(seen, 0u);
}

} // namespace
