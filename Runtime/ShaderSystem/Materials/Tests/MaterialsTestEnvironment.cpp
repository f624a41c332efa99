/*
 * Sets up the runtime once around the whole test run, adding the materials classes to the program
 * registrations before the engine classes are registered and the class registry is built.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/ShaderSystem/Materials/MaterialsRegistration.h"

#include <gtest/gtest.h>

namespace
{
class MaterialsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        RegisterMaterials();
        RegisterEngineClasses();
        Object::BuildClassRegistry();
    }
    void TearDown() override { RunShutdownCallbacks(); }
};
// googletest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const s_MaterialsEnvironment
    = testing::AddGlobalTestEnvironment(new MaterialsEnvironment);
} // namespace
