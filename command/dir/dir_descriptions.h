// Descriptions of DIR's entries from DESCRIPT.ION.
#pragma once
#include <string>

#include "talmora/crt.h"

// Shows the description of name (the short name with its extension) on the
// lines below its entry; nothing without one.
void descript_show(crt::FILE *descriptions, const std::string &name);
