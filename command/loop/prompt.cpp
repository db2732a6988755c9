// The prompt: PROMPT's template with its "$" codes.
#include <string>

#include "country_formats.h"
#include "country_case.h"
#include "environment.h"
#include "input_loop.h"
#include "variable_expansion.h"
#include "message_errors.h"
#include "product.h"
#include "shell.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

namespace {

// The directory stack's highest entry number; the stack does not exist yet.
unsigned directory_stack_depth() { return 0; }

std::string current_path()
{
    uint8_t drive = dos::get_drive();
    std::string text = std::string(1, char('A' + drive)) + ":\\";
    std::string dir;
    dos::err e = lfn_enabled ? dos::lfn_get_cwd(0, dir) : dos::lfn_unsupported;
    // Any error of the long-name call, also the one preset when long names are off, leads to the
    // short-name call.
    if (e) e = dos::get_cwd(0, dir);
    if (!e) text += dir;
    return text;
}

std::string code_text(char code)
{
    switch (code) {
    case '$': return "$";
    // With a depth of 0 this is an empty string, so $+ prints nothing.
    case '+': return std::string(directory_stack_depth(), '+');
    case 'A': return "&";
    case 'B': return "|";
    case 'C': return "(";
    case 'D': return date_text();
    case 'E': return "\x1B";
    case 'F': return ")";
    case 'G': return ">";
    case 'H': return "\b";
    case 'L': return "<";
    case 'N': return std::string(1, char('A' + dos::get_drive()));
    case 'P': return current_path();
    case 'Q': return "=";
    case 'S': return " ";
    case 'T': return time_text();
    case 'V': return std::string(product_name) + " v" + product_version;
    case '_': return "\n";
    default: return "";
    }
}

} // namespace

void prompt_print(const char *template_text)
{
    std::string expanded;
    // A nonzero result means the expansion failed; the raw template is then used, so a prompt
    // still appears.
    if (expand_line(template_text, expanded)) {
        report_line_too_long();
        expanded = template_text;
    }
    std::string out;
    for (size_t i = 0; i < expanded.size(); i++) {
        if (expanded[i] != '$') {
            out += expanded[i];
            continue;
        }
        // A lone $ at the end of the template has no code and prints nothing.
        if (++i >= expanded.size()) break;
        char code = expanded[i];
        // Codes match in either case, so $p works as $P; the cast keeps bytes above 7Fh from
        // turning negative.
        code = char(nls_upcase_char(static_cast<unsigned char>(code)));
        out += code_text(code);
    }
    crt::fwrite(out.data(), 1, out.size(), crt::c_stdout);
    // The prompt usually ends without a line feed, so it is flushed before input is awaited.
    crt::fflush(crt::c_stdout);
}

void show_prompt()
{
    std::string value;
    // In directory DOS on drive 2 the default gives C:\DOS>.
    prompt_print(env_get("PROMPT", value) ? value.c_str() : "$P$G");
}
