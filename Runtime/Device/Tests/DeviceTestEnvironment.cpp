#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <gtest/gtest.h>

namespace
{
// The engine's registries (property names, logged-once messages) live between the start-up and
// shut-down callbacks.
class DeviceEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunStartupCallbacks(); }
    void TearDown() override { RunShutdownCallbacks(); }
};
[[maybe_unused]] testing::Environment* const s_DeviceEnvironment
    = testing::AddGlobalTestEnvironment(new DeviceEnvironment);
} // namespace
