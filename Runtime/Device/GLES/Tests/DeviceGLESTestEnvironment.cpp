#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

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
} // namespace
