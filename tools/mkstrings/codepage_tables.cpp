// The upper halves of the code pages, from the machine's own tables.
#include "codepage.h"
#include "talmora/codepages.h"

const char32_t *codepage_table(int codepage)
{
    if (codepage == codepage_ascii) return nullptr;
    if (codepage <= 0 || codepage > 0xFFFF) return nullptr;
    const codepage::page_tables *t = codepage::tables_of(uint16_t(codepage));
    return t ? t->unicode : nullptr;
}
