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
    int GetGUIObjectID(ScriptingClassPtr) override { return 5; }
    void LinkGUINode(ListNode<MonoBehaviour>&, int) override { }
    void* CreateGUIState() override { return nullptr; }
    void DestroyGUIState(void*) override { }
    void RunGUIPass(void*, ScriptingMethodPtr, ScriptingObjectPtr, int, const void*) override { }
};
} // namespace

TEST(ModuleHookInstall, PublishedModulesReachScriptBehavioursThroughTheirHooks)
{
    RecordingAnimationModule animation;
    SetIAnimation(&animation);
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
    ASSERT_NE(GetMonoBehaviourModuleHooks().getGUIObjectID, nullptr);
    EXPECT_EQ(GetMonoBehaviourModuleHooks().getGUIObjectID(nullptr), 5);
    SetIIMGUI(nullptr);
    EXPECT_EQ(GetMonoBehaviourModuleHooks().runGUIPass, nullptr);
}
