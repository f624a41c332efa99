#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <gtest/gtest.h>

namespace
{
// The registries exist between the engine's start-up and shut-down callbacks.
class ShaderDefEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunStartupCallbacks(); }
    void TearDown() override { RunShutdownCallbacks(); }
};
[[maybe_unused]] testing::Environment* const s_ShaderDefEnvironment
    = testing::AddGlobalTestEnvironment(new ShaderDefEnvironment);
} // namespace
