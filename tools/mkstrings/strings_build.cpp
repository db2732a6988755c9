// Checks and output of the message compiler.
#include "strings_build.h"

#include <cstdint>
#include <cstdio>

#include "message_format.h"

namespace {

std::string where(const message_file &f, const message_entry &e)
{
    return f.name + ":" + std::to_string(e.line) + ": ";
}

// The stored form of a message: a prompt's key count, keys and answers
// lead its question.
std::string stored_text(const message_entry &e)
{
    if (!e.prompt) return e.text;
    std::string out(1, char(e.keys.size()));
    return out + e.keys + e.answers + e.text;
}

void put16(std::string &s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

const uint16_t builtin_table_ids[] = {17, 60, 244, 24};

std::string c_literal(const std::string &bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?')
            out += char(c);
        else {
            char buf[8];
            snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

} // namespace

int strings_check(const message_file &build, const message_file &master, std::vector<std::string> &errors)
{
    size_t before = errors.size();
    auto entry = [](const message_file &f, size_t id) -> const message_entry * {
        return id < f.messages.size() && f.messages[id].present ? &f.messages[id] : nullptr;
    };
    size_t last = std::max(build.messages.size(), size_t(required_message_count));
    for (size_t id = 0; id < last; id++) {
        const message_entry *e = entry(build, id), *m = entry(master, id);
        if (!e) {
            if (id < required_message_count)
                errors.push_back(build.name + ": message " + std::to_string(id) + " is missing");
            continue;
        }
        std::string at = where(build, *e);
        if (!m) {
            errors.push_back(at + "message " + std::to_string(id) + " is not in the master file");
            continue;
        }
        if (e->prompt != m->prompt) {
            errors.push_back(at + "message " + std::to_string(id)
                             + (m->prompt ? " must be a prompt (keys line)" : " is no prompt in the master file"));
            continue;
        }
        if (e->prompt) {
            if (e->keys.size() > 255) errors.push_back(at + "message " + std::to_string(id) + ": more than 255 keys");
            for (size_t k = 0; k < e->keys.size(); k++)
                if (e->keys.find(e->keys[k], k + 1) != std::string::npos)
                    errors.push_back(at + "message " + std::to_string(id) + ": a key appears twice");
            if (e->text.empty())
                errors.push_back(at + "message " + std::to_string(id) + ": a prompt needs its question");
            // Letters are the language's own; the answers offered and the
            // control keys (Enter, Escape, Ctrl-C) are the master's.
            static const char *const answer_names[] = {"", "yes", "no", "all", "quit"};
            for (char a = 1; a <= 4; a++)
                if ((e->answers.find(a) == std::string::npos) != (m->answers.find(a) == std::string::npos))
                    errors.push_back(at + "message " + std::to_string(id) + ": the answer " + answer_names[int(a)]
                                     + (e->answers.find(a) == std::string::npos ? " of the master is missing"
                                                                                : " is not in the master"));
            for (size_t k = 0; k < m->keys.size(); k++) {
                unsigned char c = m->keys[k];
                if (c >= 0x20) continue;
                size_t here = e->keys.find(char(c));
                if (here == std::string::npos || e->answers[here] != m->answers[k]) {
                    char key[8];
                    snprintf(key, sizeof key, "\\x%02X", c);
                    errors.push_back(at + "message " + std::to_string(id) + ": key " + key + " must answer "
                                     + answer_names[int(m->answers[k])] + " as in the master");
                }
            }
        }
        std::string sig = format_signature(e->text), want = format_signature(m->text);
        if (sig != want)
            errors.push_back(at + "message " + std::to_string(id) + " takes the arguments \"" + sig
                             + "\" but the master's take \"" + want + "\"");
    }
    for (size_t k = 0; k < critical_text_count; k++) {
        const message_entry &e = build.critical[k];
        if (!e.present) {
            errors.push_back(build.name + ": critical text " + std::to_string(k) + " is missing");
            continue;
        }
        if ((k == critical_key_set) != e.prompt)
            errors.push_back(where(build, e) + "critical text " + std::to_string(k)
                             + (e.prompt ? " takes no keys" : " is the key set and needs a keys line"));
        if (k == critical_key_set && e.keys.size() > 255)
            errors.push_back(where(build, e) + "critical key set: more than 255 keys");
    }
    // The dialog must always be answerable: abort is allowed at every error,
    // so a set without an abort key would leave the user beeping forever.
    // Each option text names its key as "(X)..." in the build's language.
    const message_entry &set = build.critical[critical_key_set];
    if (set.present && set.prompt) {
        std::string at = where(build, set) + "critical key set: ";
        for (char a : set.answers)
            if ((unsigned char)a > 3) {
                errors.push_back(at + "answer " + std::to_string((unsigned char)a)
                                 + " (0 ignore, 1 retry, 2 abort, 3 fail)");
                break;
            }
        for (char a = 0; a < 4; a++) {
            const message_entry &option = build.critical[8 + a];
            if (set.answers.find(a) == std::string::npos)
                errors.push_back(at + "no key for answer " + std::to_string(int(a)));
            else if (option.present && option.text.size() >= 3 && option.text[0] == '(' && option.text[2] == ')') {
                size_t k = set.keys.find(option.text[1]);
                if (k == std::string::npos || set.answers[k] != a)
                    errors.push_back(where(build, option) + "critical text " + std::to_string(8 + a)
                                     + " names the key '" + option.text[1] + "', which does not give answer "
                                     + std::to_string(int(a)));
            }
        }
    }
    if (!build.terminating.present) errors.push_back(build.name + ": the text ':terminating' is missing");
    return int(errors.size() - before);
}

std::string strings_resource(const message_file &build, std::vector<std::string> &errors)
{
    size_t count = build.messages.size();
    std::string index, texts;
    for (size_t id = 0; id < count; id++) {
        const message_entry &e = build.messages[id];
        if (!e.present) {
            put16(index, 0);
            put16(index, 0);
            continue;
        }
        std::string t = stored_text(e) + '\0';
        put16(index, unsigned(texts.size()) & 0xFFFF);
        put16(index, unsigned(t.size()) & 0xFFFF);
        texts += t;
    }
    size_t total = 26 + index.size() + texts.size();
    if (count > 0xFFFF || total > 0xFFFF) {
        errors.push_back(build.name + ": the texts take " + std::to_string(total)
                         + " bytes; a strings resource holds at most 65535");
        return {};
    }
    std::string out = "Talmora STRINGS v3";
    out += "\r\n\x1a";
    out += '\0';
    put16(out, unsigned(count));
    put16(out, unsigned(texts.size()));
    return out + index + texts;
}

std::string critical_module(const message_file &build)
{
    std::string out(26, '\0');
    put16(out, 0x1E);
    out += "\xF9\xCB";     // set carry, far return
    out += "\xB0\x03\xCF"; // AL := 3 (fail), interrupt return
    out += char(critical_text_count - 1);
    for (const message_entry &e : build.critical) out += stored_text(e) + '\0';
    return out;
}

std::string builtin_source(const message_file &build, const message_file &master)
{
    auto text = [](const message_file &f, size_t id) {
        return id < f.messages.size() ? stored_text(f.messages[id]) : std::string();
    };
    std::string s = "// Generated by mkstrings from " + build.name + "; do not edit.\n";
    s += "#include \"builtin_texts.h\"\n\n";
    s += "const uint16_t builtin_codepage = " + std::to_string(build.codepage) + ";\n\n";
    s += "const builtin_text builtin_table[] = {\n";
    for (uint16_t id : builtin_table_ids)
        s += "    {" + std::to_string(id) + ", " + c_literal(text(build, id)) + "},\n";
    s += "    {0xFFFF, nullptr},\n};\n\n";
    s += "const char builtin_message_177[] = " + c_literal(text(build, 177)) + ";\n";
    s += "const char builtin_message_178[] = " + c_literal(text(build, 178)) + ";\n";
    // 245 asks for the shell's file in every build, in English
    s += "const char builtin_message_245[] = " + c_literal(text(master, 245)) + ";\n";
    s += "const char builtin_terminating[] = " + c_literal(stored_text(build.terminating)) + ";\n\n";
    s += "const char *const critical_texts[" + std::to_string(critical_text_count) + "] = {\n";
    for (const message_entry &e : build.critical) s += "    " + c_literal(stored_text(e)) + ",\n";
    s += "};\n";
    return s;
}
