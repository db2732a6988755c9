// The run's cache of resolved host names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "net.h"
#include "talmora/tcpkit.h"

namespace {

class dns_cache_test : public testing::Test {
protected:
    std::filesystem::path hosts;
    void SetUp() override
    {
        // The process id keeps test processes running side by side from overwriting each other's
        // file.
        hosts = std::filesystem::temp_directory_path() / ("tarven-dns-" + std::to_string(getpid()));
        std::ofstream out(hosts);
        for (int i = 0; i < 20; ++i) out << "10.0.0." << i + 1 << " h" << i << ".test\n";
        out << "10.9.9.9 " << std::string(60, 'x') << ".test\n"; // 65 characters
        out.close();
        setenv("TALMORA_HOSTS", hosts.c_str(), 1);
        // The cache outlives a single test, so names left in it would turn expected lookups into
        // hits.
        dns_cache_clear();
    }
    void TearDown() override
    {
        unsetenv("TALMORA_HOSTS");
        std::filesystem::remove(hosts);
    }
    // Resolves name and reports how many kit lookups it took.
    unsigned long lookups(const std::string &name, uint32_t expect_ip)
    {
        unsigned long before = tcpkit::resolve_count();
        EXPECT_EQ(dns_resolve(name.c_str()), expect_ip) << name;
        return tcpkit::resolve_count() - before;
    }
};

} // namespace

TEST_F(dns_cache_test, hits_are_exact_and_case_sensitive)
{
    EXPECT_EQ(lookups("h0.test", 0x0a000001), 1u);
    EXPECT_EQ(lookups("h0.test", 0x0a000001), 0u);
    EXPECT_EQ(lookups("H0.test", 0x0a000001), 1u) << "another spelling is another slot";
    EXPECT_EQ(lookups("127.0.0.1", 0x7f000001), 1u);
    EXPECT_EQ(lookups("127.0.0.1", 0x7f000001), 0u);
    EXPECT_EQ(lookups("missing.test", 0), 1u);
    EXPECT_EQ(lookups("missing.test", 0), 1u) << "failures are not kept";
}

TEST_F(dns_cache_test, sixteen_slots_then_every_new_name_is_asked_again)
{
    for (int i = 0; i < 16; ++i) EXPECT_EQ(lookups("h" + std::to_string(i) + ".test", 0x0a000001 + i), 1u);
    // With h0 to h15 in the slots, h16 is resolved but not kept, and it pushes nothing out: h15
    // still hits.
    EXPECT_EQ(lookups("h16.test", 0x0a000011), 1u);
    EXPECT_EQ(lookups("h16.test", 0x0a000011), 1u);
    EXPECT_EQ(lookups("h15.test", 0x0a000010), 0u);
}

TEST_F(dns_cache_test, names_of_64_characters_or_more_bypass_the_cache)
{
    std::string long_name = std::string(60, 'x') + ".test";
    EXPECT_EQ(lookups(long_name, 0x0a090909), 1u);
    EXPECT_EQ(lookups(long_name, 0x0a090909), 1u);
}
