// The batch line source (expansion, aliases, redirections and pipes are in
// expand/, program execution in exec/).
#pragma once
#include <cstdint>
#include <string>

// The next line of the innermost batch file: 0 with the line and whether
// to echo it, -1 when there is none.
int batch_next_line(std::string &line, bool &echo);
