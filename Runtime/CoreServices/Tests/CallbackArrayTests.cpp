/*
 * Checks the firing order, removal and size limit of a callback list, the position of lists inside
 * the global callback table, and the sequence of module startup and cleanup. Handlers append a tag
 * to a trace string, so one comparison shows which handlers ran, in what order and, for the list
 * tests, with which argument. The module test goes through process-wide state: it installs a
 * registration function, runs initialization and then cleanup, and does not undo its
 * registrations.
 */
#include "Runtime/CoreServices/Callbacks/CallbackArray.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string gTrace;
void A(int v)
{
    gTrace += "a" + std::to_string(v);
}
void B(int v)
{
    gTrace += "b" + std::to_string(v);
}
void C(int v)
{
    gTrace += "c" + std::to_string(v);
}
} // namespace

TEST(CallbackArray, FiresInRegistrationOrderAndUnregisterKeepsTheRest)
{
    gTrace.clear();
    CallbackArray<void(int)> list;
    list.Register(&A);
    list.Register(&B);
    list.Register(&C);
    list.Register(&A); // twice registered, fires twice
    list.Invoke(1);
    EXPECT_EQ(gTrace, "a1b1c1a1");

    gTrace.clear();
    list.Unregister(&B);
    list.Unregister(&A); // only the first entry equal to it
    list.Unregister(&B); // absent: nothing changes
    list.Invoke(2);
    // Removing B leaves a, c, a; removing A then takes the leading entry, so C now fires before
    // the A that was registered last.
    EXPECT_EQ(gTrace, "c2a2");
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST(CallbackArray, The65thRegistrationIsRefusedWithAnError)
{
    CallbackArray<void(int)> list;
    for (uint32_t i = 0; i < CallbackArray<void(int)>::kMaxCallback; ++i)
        list.Register(&A);
    testing::internal::CaptureStdout();
    list.Register(&B);
    const std::string output = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and further output may follow the message.
    EXPECT_EQ(output.rfind("Callback registration failed. Increase kMaxCallback.\n", 0), 0u) << output;
    EXPECT_EQ(list.GetCount(), 64u);
    EXPECT_FALSE(list.IsRegistered(&B));
}

TEST(GlobalCallbacks, SlotsSitAtTheirNumbers)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Turns a list's address into its index: the byte distance from the start of the table divided
    // by the size of one list. This relies on lists of every signature having the same size.
    auto slot = [&](const void* list)
    {
        return (static_cast<const char*>(list) - reinterpret_cast<const char*>(&callbacks))
            / sizeof(CallbackArray<void()>);
    };
    EXPECT_EQ(slot(&callbacks.sceneUnloaded), 2);
    EXPECT_EQ(slot(&callbacks.playerPauseChanged), 19);
    EXPECT_EQ(slot(&callbacks.rendererNodesCulled[0]), 27);
    EXPECT_EQ(slot(&callbacks.rendererNodesCulled[10]), 37);
    EXPECT_EQ(slot(&callbacks.graphicsDeviceEvent), 40);
}

namespace
{
std::string gModuleTrace;
void RegisterTestModules()
{
    ModuleCallbacks& modules = GetModuleCallbacks();
    // The expected trace has no [registered] entry, so this list must not fire during
    // initialization or cleanup.
    modules.registered.Register([] { gModuleTrace += "[registered]"; });
    modules.initialize.Register([] { gModuleTrace += "[init]"; });
    modules.cleanup.Register([] { gModuleTrace += "[cleanup]"; });
    modules.firstRun.Register([] { gModuleTrace += "[first]"; });
    RegisterStartupShutdown([](void*) { gModuleTrace += "[startup]"; }, nullptr);
}
} // namespace

TEST(ModuleCallbacks, FirstUseRegistersModulesThenStartsUpOnce)
{
    // Has to come before InitializeModules, since nothing here calls RegisterTestModules directly
    // and the trace stays empty until it has run.
    SetBuiltInModuleRegistration(&RegisterTestModules);
    InitializeModules();
    CleanupModules();
    EXPECT_EQ(gModuleTrace, "[startup][first][init][cleanup]");
    EXPECT_TRUE(GetModuleCallbacks().done);
}
