// The machine's active code page for names: host UTF-8 to and from
// code-page bytes, and the file-name upper-case table DOS uses for names.
#include <string>

#include "country.h"
#include "fs_names.h"

namespace fs {

bool host_to_cp(const std::string &host, std::string &cp) { return codepage::encode(machine::active_page(), host, cp); }

std::string cp_to_host(const std::string &cp) { return codepage::decode(machine::active_page(), cp); }

uint8_t cp_upper(uint8_t c) { return codepage::upper(machine::active_page(), c); }

std::string cp_upper(const std::string &s)
{
    const codepage::page_tables &t = machine::active_page();
    std::string out(s);
    for (auto &c : out) c = char(codepage::upper(t, uint8_t(c)));
    return out;
}

uint16_t active_code_page() { return machine::active_page().number; }

} // namespace fs
