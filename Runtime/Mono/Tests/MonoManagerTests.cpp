/*
 * Checks the manager that the test environment sets up: its place in the manager table, how
 * assembly indices relate to images, the order of class lookup and what loading registers. The
 * tests share that one instance, so the test that creates a second manager has to put the shared
 * one back before it ends.
 */
#include "Runtime/Mono/MonoManager.h"

#include "Platform/ScriptingRuntime/Image.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/Tests/MonoTestClasses.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <gtest/gtest.h>

using namespace MonoTests;

TEST(MonoManager, IsTheScriptingManagerSlot)
{
    EXPECT_EQ(GetMonoManagerPtr(), &GetTestMonoManager());
    EXPECT_EQ(GetTestMonoManager().QueryClassID(), 116);
    EXPECT_EQ(Object::GetSuperClassID(MonoManager::kClassID), GlobalGameManager::kClassID);
}

TEST(MonoManager, AssemblyImagesFollowTheirNames)
{
    MonoManager& manager = GetTestMonoManager();
    ASSERT_EQ(manager.GetAssemblyCount(), 4);
    ASSERT_NE(manager.GetAssemblyImage(0), nullptr);
    EXPECT_STREQ(manager.GetAssemblyImage(0)->GetName(), "RadirEngine.dll");
    EXPECT_EQ(manager.GetAssemblyImage(2), nullptr) << "an empty name loads nothing";
    ASSERT_NE(manager.GetAssemblyImage(3), nullptr) << "later names still load";
    EXPECT_STREQ(manager.GetAssemblyImage(3)->GetName(), "MonoTestsB.dll");
    // The lookup also works from image to index; the core library is not among the manager's
    // assemblies and gives -1.
    EXPECT_EQ(manager.GetAssemblyIndex(manager.GetAssemblyImage(3)), 3);
    EXPECT_EQ(manager.GetAssemblyIndex(ScriptingGetCorlibImage()), -1);
}

TEST(MonoManager, ClassLookupOrder)
{
    MonoManager& manager = GetTestMonoManager();
    // Both test images define MonoTests.Twin. The request names the second, yet field a below
    // shows that TwinA was found.
    ScriptingClassPtr twin = manager.GetScriptingClass("MonoTestsB.dll", "MonoTests", "Twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(ScriptingClassGetImage(twin), manager.GetAssemblyImage(1)) << "the lower index wins, name unused";
    EXPECT_NE(ScriptingClassGetFieldByName(twin, "a"), nullptr);
    EXPECT_EQ(manager.GetScriptingClass("", "MonoTests", "Missing"), nullptr);
}

TEST(MonoManager, CorlibClassesNeedNoAssembly)
{
    MonoManager* empty = static_cast<MonoManager*>(
        Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectFromLoadingThread));
    ASSERT_NE(empty, nullptr);
    // No assembly names were set on this manager, so only the core library can answer.
    ScriptingClassPtr string = empty->GetScriptingClass("", "System", "String");
    EXPECT_NE(string, nullptr);
    EXPECT_EQ(empty->GetScriptingClass("", "MonoTests", "Base"), nullptr);
    // The constructor took the slot; give it back to the test manager.
    DestroyObjectNow(empty);
    SetGameManager(kMonoManagerSlot, &GetTestMonoManager());
    SetLogEntryCallback(&LogEntryStackTraceCallback);
}

TEST(MonoManager, AfterLoadRegistersTheExceptionCatcher)
{
    // The double counts calls in a static, so exactly 1 also fails on a second registration.
    EXPECT_EQ(RadirEngine::UnhandledExceptionHandlerDouble::s_registrations, 1);
}
