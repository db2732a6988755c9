// The machine's active code page, for the file system and the console.
// Internal.
#pragma once
#include "talmora/codepages.h"

namespace machine {

// The tables of the active code page (437 when the record names none).
const codepage::page_tables &active_page();

} // namespace machine
