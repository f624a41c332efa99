// Linked into every test program (radir_test_program). GoogleTest reports every test of a
// program whose global environment failed to set up as skipped, and ctest counts skipped tests
// as passing, so such a program would pass without running a test. It ends here instead, failed,
// before its first test.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{
class EnvironmentSetUpCheck : public testing::EmptyTestEventListener
{
    void OnEnvironmentsSetUpEnd(const testing::UnitTest& unitTest) override
    {
        if (!unitTest.ad_hoc_test_result().Failed())
            return;
        std::fprintf(stderr, "A global test environment failed to set up: no test of this program can run.\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
};

const bool gEnvironmentSetUpCheckInstalled = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentSetUpCheck);
    return true;
}();
} // namespace
