// Resource chains on host files.
#include "chain.h"

#include <cstring>

#include "resource_format.h"

void chain_walk(const std::string &file, std::vector<chain_item> &items, uint64_t &end_of_image)
{
    items.clear();
    uint64_t pos = file.size();
    while (pos > resource_trailer_size) {
        resource_trailer t;
        if (!resource_trailer_read(reinterpret_cast<const uint8_t *>(file.data()) + pos - resource_trailer_size, t))
            break;
        if (t.length > pos - resource_trailer_size) break;
        pos -= resource_trailer_size + t.length;
        items.push_back({t.type, t.version, pos, t.length});
    }
    end_of_image = pos;
}

static void put_resource(std::string &out, uint16_t type, uint16_t version, const std::string &data)
{
    uint8_t trailer[resource_trailer_size];
    resource_trailer_write({uint32_t(data.size()), type, version, {}}, trailer);
    out += data;
    out.append(reinterpret_cast<const char *>(trailer), sizeof trailer);
}

std::string chain_tags(uint64_t image_size)
{
    uint32_t size = uint32_t(image_size + 2);
    std::string t;
    t += "\x01\x02\xCE\x01";
    t += "\x02\x04";
    for (int k = 0; k < 4; k++) t += char(size >> (8 * k));
    t += "\x06\x02";
    t += '\0';
    t += '\x01';
    t += std::string(2, '\0');
    return t;
}

std::string chain_fail_module()
{
    std::string m(26, '\0');
    m += "\x1E";
    m += '\0';
    m += "\xF9\xCB\xB0\x03\xCF";
    return m;
}

std::string chain_build(uint64_t image_size, const std::string &critical_module, const std::string &strings)
{
    std::string out;
    put_resource(out, resource_tags, 0, chain_tags(image_size));
    put_resource(out, resource_critical, 0, chain_fail_module());
    put_resource(out, resource_critical, 3, critical_module);
    put_resource(out, resource_strings, 3, strings);
    return out;
}

std::vector<std::string> chain_check(const std::string &file, std::string *strings_out)
{
    std::vector<std::string> problems;
    std::vector<chain_item> items;
    uint64_t image = 0;
    chain_walk(file, items, image);
    static const struct {
        uint16_t type, version;
    } order[] = {{0, 3}, {1, 3}, {1, 0}, {2, 0}};
    if (items.size() != 4) {
        problems.push_back("the chain holds " + std::to_string(items.size()) + " resources, not 4");
        if (items.empty()) return problems;
    }
    for (size_t k = 0; k < items.size() && k < 4; k++)
        if (items[k].type != order[k].type || items[k].version != order[k].version)
            problems.push_back("resource " + std::to_string(k + 1) + " from the end is type "
                               + std::to_string(items[k].type) + " version " + std::to_string(items[k].version)
                               + ", expected type " + std::to_string(order[k].type) + " version "
                               + std::to_string(order[k].version));
    if (items.size() == 4) {
        if (file.compare(items[3].offset, items[3].length, chain_tags(image)) != 0)
            problems.push_back("the type 2 items do not match an image of " + std::to_string(image) + " bytes");
        if (file.compare(items[2].offset, items[2].length, chain_fail_module()) != 0)
            problems.push_back("the type 1 version 0 module is not the fail-only handler");
        if (items[1].length < 33 || file.compare(items[1].offset, 28, std::string(26, '\0') + "\x1E" + '\0') != 0
            || file.compare(items[1].offset + 28, 2, "\xF9\xCB") != 0)
            problems.push_back("the type 1 version 3 module lacks its head");
    }
    const chain_item &s = items[0];
    if (s.type != resource_strings) return problems;
    const uint8_t *d = reinterpret_cast<const uint8_t *>(file.data()) + s.offset;
    if (s.length < strings_header_size || memcmp(d, strings_magic, strings_magic_size) != 0) {
        problems.push_back("the strings resource has no valid header");
        return problems;
    }
    size_t count = size_t(d[22] | d[23] << 8), text_bytes = size_t(d[24] | d[25] << 8);
    if (strings_header_size + 4 * count + text_bytes != s.length)
        problems.push_back("the strings resource is " + std::to_string(s.length) + " bytes, its header says "
                           + std::to_string(strings_header_size + 4 * count + text_bytes));
    else if (strings_index_check(d + strings_header_size, count, d + strings_header_size + 4 * count, text_bytes))
        problems.push_back("the strings index points outside the texts");
    else if (count < 254)
        problems.push_back("the strings resource holds " + std::to_string(count) + " messages, not 254");
    if (strings_out) strings_out->assign(reinterpret_cast<const char *>(d), s.length);
    return problems;
}
