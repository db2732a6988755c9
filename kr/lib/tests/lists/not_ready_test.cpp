// A drive that does not answer: the test, the retry and the choice of another drive.
#include "drives.h"
#include "lists_fixture.h"

namespace {

struct not_ready : lists_test {
    scratch_dir a{"kr-a"};
    void SetUp() override
    {
        lists_test::SetUp();
        record_critical_errors();
        critical_error = critical_error_record{};
        mount("A=" + a.root + ",floppy,notready");
    }
};

TEST_P(not_ready, the_test_fails_without_leaving_a_report)
{
    EXPECT_EQ(drive_ready(0), 0);
    EXPECT_EQ(kr_errno, e_noent);
    EXPECT_EQ(critical_error.code | critical_error.flags | critical_error.drive, 0);
    EXPECT_EQ(check_critical_error(), 0);
}

INSTANTIATE_TEST_SUITE_P(lists, not_ready, testing::Bool(), lfn_name);

} // namespace
