#include "Runtime/Mono/ScriptingClassLookup.h"

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/EngineScriptClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Mono/Tests/MonoTransferTestSupport.h"

#include <gtest/gtest.h>

using namespace MonoTests;

namespace
{
int s_ModuleBuilds = 0;
void BuildModuleTable()
{
    ++s_ModuleBuilds;
}
void ClearModuleTable() { }

size_t CountMessages(const std::string& text)
{
    size_t count = 0;
    for (const std::string& message : TransferLogCapture::Messages())
        count += message == text ? 1 : 0;
    return count;
}
} // namespace

TEST(ScriptingClassLookup, OnlyRequiredLookupsReportWhatIsMissing)
{
    TransferLogCapture log;
    EXPECT_EQ(FindScriptingClass("RadirEngine.dll", "RadirEngine", "WWW"), nullptr);
    EXPECT_EQ(FindScriptingMethodByNames("RadirEngine.dll", "RadirEngine", "Object", "Nothing"), nullptr);
    EXPECT_TRUE(TransferLogCapture::Messages().empty());

    EXPECT_EQ(RequireScriptingClass("RadirEngine.dll", "RadirEngine", "Absent"), nullptr);
    EXPECT_EQ(CountMessages("Unable to find type [RadirEngine.dll]RadirEngine.Absent"), 1u);
    EXPECT_EQ(RequireScriptingMethod("RadirEngine.dll", "RadirEngine", "Object", "Nothing"), nullptr);
    EXPECT_EQ(CountMessages("Unable to find method Nothing in [RadirEngine.dll]RadirEngine.Object"), 1u);
    EXPECT_NE(RequireScriptingMethod("", "MonoTests", "Derived", "Fire"), nullptr) << "base classes are searched";
}

TEST(ScriptingClassLookup, CoreRecordIsFilledOnceTheAssembliesLoad)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    EXPECT_EQ(&GetCoreScriptingClasses(), &core);
    EXPECT_EQ(core.object, ScriptingClassFromName("RadirEngine.dll", "RadirEngine", "Object"));
    EXPECT_NE(core.object, nullptr);
    EXPECT_NE(core.radirException, nullptr);
    EXPECT_NE(core.extractStackTrace, nullptr);
    EXPECT_NE(core.registerUECatcher, nullptr);
    EXPECT_EQ(core.www, nullptr) << "the test library has no web class";

    const CommonScriptingClasses& common = GetTestMonoManager().GetCommonClasses();
    EXPECT_EQ(common.engineImage, GetTestMonoManager().GetAssemblyImage(0));
    EXPECT_EQ(common.systemObject, ScriptingClassFromName("", "System", "Object"));
    EXPECT_EQ(common.string, ScriptingClassFromName("", "System", "String"));
    EXPECT_NE(common.int32, nullptr);
    EXPECT_NE(common.boolean, nullptr);
    ASSERT_NE(common.singleArray, nullptr);
    EXPECT_EQ(common.singleArray, ScriptingArrayClassGet(common.single, 1));
}

TEST(ScriptingClassLookup, RebindRunsTheModuleTablesAndRebuildsTheCoreRecord)
{
    RegisterManagedClassTable(&BuildModuleTable, &ClearModuleTable);
    s_ModuleBuilds = 0;
    {
        TransferLogCapture quiet;
        RebindManagedClasses(GetTestMonoManager().GetCommonClasses());
    }
    EXPECT_EQ(s_ModuleBuilds, 1);
    EXPECT_NE(GetCoreScriptingClasses().object, nullptr);
}

TEST(ScriptingClassLookup, ClassIDTablesFollowTheEngineImage)
{
    MonoManager& manager = GetTestMonoManager();
    ScriptingClassPtr engineObject = ScriptingClassFromName("RadirEngine.dll", "RadirEngine", "Object");
    // No wrapper class of its own: the nearest base's, which is RadirEngine.Object.
    EXPECT_EQ(manager.ClassIDToScriptingClass(MonoManager::kClassID), engineObject);
    EXPECT_EQ(manager.ClassIDToScriptingClass(Object::kClassID), engineObject);
    EXPECT_EQ(manager.LookupClassID(engineObject), Object::kClassID) << "only exact matches map back";
    EXPECT_EQ(manager.LookupClassID(manager.GetCommonClasses().int32), kInt32PseudoClassID);
    EXPECT_EQ(manager.LookupClassID(manager.GetCommonClasses().single), kSinglePseudoClassID);
    EXPECT_EQ(manager.LookupClassID(manager.GetCommonClasses().string), -1);
}
