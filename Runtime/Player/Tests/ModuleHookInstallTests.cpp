/*
 * Checks that installing a module fills the table of function pointers through which script
 * behaviours reach it, and that installing null empties the entries again. The animation half
 * compares what the recorder saw when the property binding was registered; the GUI half calls
 * through the table and looks for the number its own module returns.
 */
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IIMGUI.h"
#include "Runtime/Player/Tests/RecordingAnimationModule.h"

#include <gtest/gtest.h>

namespace
{
class GUIIdentifyingModule : public IIMGUI
{
public:
    bool DoGUI(int, BehaviourControlIds&, int, int, ScriptingMethodPtr, ScriptingClassPtr, int) override
    {
        return false;
    }
    void RegisterOnGUIBehaviour(ListNode<MonoBehaviour>&) override { }
    ScriptingClassPtr GetGUIStyleClass() override { return nullptr; }
    int GetOnGUIDisplayMask(ScriptingClassPtr) override { return 5; }
    BehaviourControlIds* CreateBehaviourControlIds() override { return nullptr; }
    void DestroyBehaviourControlIds(BehaviourControlIds*) override { }
};
} // namespace

TEST(ModuleHookInstall, PublishedModulesReachScriptBehavioursThroughTheirHooks)
{
    RecordingAnimationModule animation;
    SetIAnimation(&animation);
    // Dropping an earlier registration first makes the next call register anew while the recorder
    // is installed to see it.
    UnregisterMonoBehaviourPropertyBinding();
    RegisterMonoBehaviourPropertyBinding();
    EXPECT_EQ(animation.registeredClassID, 114);
    EXPECT_EQ(animation.registeredType, 24);
    EXPECT_EQ(animation.registered, GetMonoBehaviourPropertyBinding());
    UnregisterMonoBehaviourPropertyBinding();
    SetIAnimation(nullptr);
    EXPECT_EQ(GetMonoBehaviourModuleHooks().registerAnimationBinding, nullptr);

    GUIIdentifyingModule gui;
    SetIIMGUI(&gui);
    // ASSERT ends the test on a null entry, because the next check calls through it.
    ASSERT_NE(GetMonoBehaviourModuleHooks().getOnGUIDisplayMask, nullptr);
    EXPECT_EQ(GetMonoBehaviourModuleHooks().getOnGUIDisplayMask(nullptr), 5);
    SetIIMGUI(nullptr);
    EXPECT_EQ(GetMonoBehaviourModuleHooks().doGUI, nullptr);
}
