// Setting variables of the current environment as the commands do, with the
// failures reported, and the helpers of SET's listing and assignment.
#include <cstring>

#include "arguments.h"
#include "country_case.h"
#include "env_layout.h"
#include "environment.h"
#include "message_errors.h"
#include "messages.h"

// Carries out the commands' changes to the current environment and reports failures. set_variable
// settles the spelling of the name, then this routine calls env_set and turns its result into 0 or
// an error number. parse_assignment decides beforehand whether SET lists, shows or assigns.
int env_set_report(const char *name, const char *value)
{
    switch (env_set(0, name, value)) {
    case 1:
    case 2:
    case 3: return 0;
    case 4: report_no_environment(); return 10;
    case 0: report_environment_full(name ? name : ""); return 4;
    default: return 0; // no name: nothing to set
    }
}

int env_set_or_delete(const char *name, const char *value)
{
    return env_set_report(name, value && *value ? value : nullptr);
}

int set_variable(bool keep_case, const char *name, const char *value)
{
    std::string stored = name ? name : "";
    if (!keep_case && !stored.empty()) {
        int found = env_lookup_name(0, stored);
        // Setting "path" updates an existing "Path", while a new "foo" is stored as "FOO".
        if (found == env_lookup_not_found) nls_upcase_string(stored);
    }
    return env_set_report(stored.c_str(), value);
}

int print_env_string(void *, uint16_t segment, uint32_t offset)
{
    std::string s = env_string_at(segment, offset);
    // Strings that begin with a space or control character are not listed.
    if (!s.empty() && static_cast<unsigned char>(s[0]) > ' ') {
        s += '\n';
        crt::fwrite(s.data(), 1, s.size(), crt::c_stdout);
    }
    return 0;
}

int parse_assignment(std::string &text, std::string &value)
{
    if (text.empty()) {
        env_for_each(0, print_env_string, nullptr);
        return 0;
    }
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return 1;
    // Taken before text is cut. "A=B=C" splits at the first '=' into "A" and "B=C".
    value = text.substr(eq + 1);
    text.resize(eq);
    return 2;
}
