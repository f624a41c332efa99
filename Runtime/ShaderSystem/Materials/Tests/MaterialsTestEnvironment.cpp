#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/TextAsset.h"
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
        RegisterEngineClasses();
        // The shader's base; the program registers it with the scripting classes.
        RegisterClassCallbacks(TextAsset::kClassID, &TextAsset::RegisterClass);
        RegisterMaterials();
        Object::BuildClassRegistry();
    }
    void TearDown() override { RunShutdownCallbacks(); }
};
[[maybe_unused]] testing::Environment* const s_MaterialsEnvironment
    = testing::AddGlobalTestEnvironment(new MaterialsEnvironment);
} // namespace
