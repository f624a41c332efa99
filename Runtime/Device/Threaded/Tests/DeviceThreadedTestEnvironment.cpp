#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <gtest/gtest.h>

namespace
{
// The GL device's programs register their parameter names, which live between the start-up and
// shut-down callbacks.
class DeviceThreadedEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunStartupCallbacks(); }
    void TearDown() override { RunShutdownCallbacks(); }
};
[[maybe_unused]] testing::Environment* const s_DeviceThreadedEnvironment
    = testing::AddGlobalTestEnvironment(new DeviceThreadedEnvironment);
} // namespace
