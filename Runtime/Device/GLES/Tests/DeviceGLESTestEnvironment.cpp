#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GLES/TranslationTablesGLES.h"

#include <gtest/gtest.h>

namespace
{
// Programs register their parameter names, which live between the start-up and shut-down
// callbacks.
class DeviceGLESEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunStartupCallbacks(); }
    void TearDown() override { RunShutdownCallbacks(); }
};
[[maybe_unused]] testing::Environment* const s_DeviceGLESEnvironment
    = testing::AddGlobalTestEnvironment(new DeviceGLESEnvironment);

// The first GL interface of a process fixes the once-per-process translation tables for every later
// one. Each test starts as if it were the first, so that made-up capabilities or another API level
// in one test cannot change the framebuffer targets or vertex types of the tests after it.
class FreshTranslationTables : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { TranslationTablesGLES::ForgetProcessWideTablesForTesting(); }
};
[[maybe_unused]] const bool s_FreshTranslationTables = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshTranslationTables);
    return true;
}();
} // namespace
