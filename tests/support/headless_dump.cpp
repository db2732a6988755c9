#include "headless_dump.h"

#include <fstream>
#include <iterator>
#include <sstream>

std::string screen_dump::all() const
{
    std::string s;
    for (const std::string &l : text) s += l + "\n";
    return s;
}

unsigned screen_dump::attribute(size_t x, size_t y) const
{
    if (y >= attributes.size() || attributes[y].size() < 2 * x + 2) return 0;
    return unsigned(std::stoul(attributes[y].substr(2 * x, 2), nullptr, 16));
}

headless_log read_headless_log(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return parse_headless_log(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

headless_log parse_headless_log(const std::string &text)
{
    headless_log log;
    std::istringstream in(text);
    bool attrs = false;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("--- screen", 0) == 0) {
            log.dumps.push_back(screen_dump{l, {}, {}});
            attrs = false;
        } else if (l == "--- attributes") {
            attrs = true;
        } else if (l.rfind("--- beep ", 0) == 0) {
            log.beeps.push_back(l.substr(9));
        } else if (l.rfind("--- ", 0) == 0) {
            continue;
        } else if (!log.dumps.empty()) {
            (attrs ? log.dumps.back().attributes : log.dumps.back().text).push_back(l);
        }
    }
    return log;
}
