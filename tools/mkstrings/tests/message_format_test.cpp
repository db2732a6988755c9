// The conversions of message texts as the compiler checks them and the
// shell formats them.
#include <gtest/gtest.h>

#include "message_format.h"

namespace {

TEST(MessageFormat, SignatureNamesEachArgument)
{
    const struct {
        const char *text, *sig;
    } cases[] = {
        {"plain", ""},
        {"100%% sure", ""},
        {"%s: Permission denied\n", "s"},
        {"line number %ld of batch file %s too long", "Ds"},
        {"%04X-%04X", "uu"},
        {"copied %luKB/%luKB\r", "UU"},
        {"%-8s %-3s ", "ss"},
        {"%*d and %.*s", "ddds"},
        {"invalid switch - /%c", "c"},
        {"50% off", "u"},         // "% o" is the blank flag and conversion 'o'
        {"%COMSPEC% seems", "s"}, // "%C" is no conversion; "% s" is one
        {"trailing %", ""},
        {"%y unknown", ""},
    };
    for (const auto &k : cases) EXPECT_EQ(format_signature(k.text), k.sig) << k.text;
}

msg_arg S(const char *s) { return msg_arg_of(s); }
msg_arg I(long long v) { return msg_arg_of(v); }
msg_arg U(unsigned long v) { return msg_arg_of(v); }

TEST(MessageFormat, FormatsWithTheArgumentsGiven)
{
    const struct {
        const char *text;
        std::vector<msg_arg> args;
        const char *out;
    } cases[] = {
        {"%s: No such file or directory\n", {S("A.TXT")}, "A.TXT: No such file or directory\n"},
        {"%04X-%04X", {U(0x1a2b), U(0xc)}, "1A2B-000C"},
        {"[%10s][%-5s]", {S("abc"), S("de")}, "[       abc][de   ]"},
        {"%ld / %lu", {I(-70000), U(4000000000ul)}, "-70000 / 4000000000"},
        {"%5u|%-5d|%05d", {U(42), I(-3), I(7)}, "   42|-3   |00007"},
        {"/%c", {I('X')}, "/X"},
        {"%.2s", {S("abcdef")}, "ab"},
        {"%hu", {U(70000)}, "4464"},
        {"%%d %d", {I(5)}, "%d 5"},
        {"100%", {}, "100%"},
    };
    for (const auto &k : cases) EXPECT_EQ(format_message(k.text, k.args.data(), k.args.size()), k.out) << k.text;
}

TEST(MessageFormat, NeverReadsPastOrMisreadsItsArguments)
{
    const struct {
        const char *text;
        std::vector<msg_arg> args;
        const char *out;
    } cases[] = {
        {"%s and %s", {S("one")}, "one and ?"},
        {"%d %u %c %s %p", {}, "? ? ? ? ?"},
        {"%s", {I(12)}, "12"},                   // a number where a string is asked for
        {"%u files", {S("many")}, "many files"}, // a string where a number is asked for
        {"%s", {msg_arg{msg_arg::str, 0, nullptr}}, "(null)"},
        {"%*s|", {I(-4), S("a")}, "a   |"},
        {"%*d", {I(1000000), I(1)}, nullptr}, // width is capped
        {"%c", {I(0)}, ""},                   // a NUL never enters the output
    };
    for (const auto &k : cases) {
        std::string out = format_message(k.text, k.args.data(), k.args.size());
        if (k.out)
            EXPECT_EQ(out, k.out) << k.text;
        else
            EXPECT_LE(out.size(), 1001u) << k.text;
    }
}

} // namespace
