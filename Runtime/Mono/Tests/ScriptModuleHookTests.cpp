/*
 * Checks how script behaviours talk to optional engine modules through the global table of
 * MonoBehaviourModuleHooks. The fixture saves that table, and InstallModules replaces some entries
 * with lambdas that record into the globals below. Tests then add scripts to game objects, call
 * the behaviour or the recorded callback, and compare two logs: ScriptLog for what the scripts
 * received and gModuleCalls for what the modules were asked. Scripts must be added after the hooks
 * are installed, since some hooks are reached while a component is being added.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/Mono/MonoBehaviourModuleHooks.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/Tests/MonoNativeTestClasses.h"
#include "Runtime/Mono/Tests/ScriptComponentTestClasses.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace ScriptModuleHookCases
{
using MonoTests::ScriptLog;
using Log = std::vector<std::string>;

// What the stand-in modules were asked, in order.
Log gModuleCalls;
// Holds links to live behaviours, not copies, so its size shows directly whether a behaviour is
// linked at that moment.
List<MonoBehaviour> gRenderReceivers;
// Filters are copied in, so a test can run a stored callback later, in place of a camera.
std::vector<ImageFilter> gImageFilters;
// Only the address matters: it serves as an opaque control id list, and the integer is never read.
int gGUIState = 0;

class ScriptModuleHooks : public testing::Test, protected PlayerFrameDriver
{
protected:
    void SetUp() override
    {
        m_Saved = GetMonoBehaviourModuleHooks();
        ScriptLog().clear();
        gModuleCalls.clear();
        gImageFilters.clear();
    }
    void TearDown() override
    {
        // The table is shared by the whole process, so a lambda left in it would reach the tests
        // that run next.
        SetMonoBehaviourModuleHooks(m_Saved);
        gRenderReceivers.clear();
    }

    // The hooks and script messages that belong to adding a component have run when this returns,
    // so a test can check them at once. A failure prints the error text from AddComponent.
    MonoBehaviour& AddScript(Radir::GameObject& gameObject, const char* className)
    {
        CoreString error;
        auto* behaviour = static_cast<MonoBehaviour*>(
            AddComponent(gameObject, MonoBehaviour::kClassID, ScriptingClassFromName("", "", className), &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        return *behaviour;
    }

    // Taking the log also empties it, so each comparison covers only the messages since the last
    // take.
    static Log TakeLog()
    {
        Log log;
        log.swap(ScriptLog());
        return log;
    }

    // Render manager, cameras and GUI module stand-ins.
    static void InstallModules()
    {
        // Starts from the current table, so entries not assigned here keep what they had.
        MonoBehaviourModuleHooks hooks = GetMonoBehaviourModuleHooks();
        hooks.renderObjectReceivers = [] { return &gRenderReceivers; };
        hooks.addImageFilter = [](Radir::Component&, const ImageFilter& filter) { gImageFilters.push_back(filter); };
        hooks.removeImageFilter = [](Radir::Component&, const ImageFilter& filter)
        {
            // The call is recorded before the search, so it shows up even when no filter matches.
            gModuleCalls.push_back("removeImageFilter");
            // A camera ignores the removal of a filter it does not have.
            std::erase_if(gImageFilters,
                [&](const ImageFilter& added)
                { return added.behaviour == filter.behaviour && added.callback == filter.callback; });
        };
        // The value differs from the 1 that a script without OnGUI reports, so a test can tell
        // that the module was asked.
        hooks.getOnGUIDisplayMask = [](ScriptingClassPtr) { return 77; };
        hooks.registerOnGUIBehaviour = [](ListNode<MonoBehaviour>&) { gModuleCalls.push_back("register"); };
        hooks.createControlIds = []() -> BehaviourControlIds*
        {
            gModuleCalls.push_back("createControlIds");
            return reinterpret_cast<BehaviourControlIds*>(&gGUIState);
        };
        hooks.destroyControlIds = [](BehaviourControlIds*) { gModuleCalls.push_back("destroyControlIds"); };
        // Plays one GUI pass. For layout 1 on display 3 with the expected ids it records "pass 1
        // 3", calls the script's OnGUI and returns true; with layout 0 it returns false. The
        // differing results let a test see that DoGUI passes the answer on.
        hooks.doGUI = [](int display, BehaviourControlIds& ids, int layout, int, ScriptingMethodPtr onGUI,
                          ScriptingClassPtr, int instanceID)
        {
            gModuleCalls.push_back(
                &ids == reinterpret_cast<BehaviourControlIds*>(&gGUIState) ? "pass" : "pass without ids");
            gModuleCalls.back() += " " + std::to_string(layout) + " " + std::to_string(display);
            // The managed object is looked up from the instance id, because the hook is not given
            // the behaviour itself.
            ScriptingMethodInvokePlain(onGUI, GetManagedWrapperForInstanceID(instanceID), nullptr);
            return layout == 1;
        };
        SetMonoBehaviourModuleHooks(hooks);
    }

    MonoBehaviourModuleHooks m_Saved;
};

TEST_F(ScriptModuleHooks, TheEnabledCurveIsTheOnlyBindingAndDrivesOnEnableAndOnDisable)
{
    // Drops any binding registered earlier, so the null check below tests this registration alone.
    UnregisterMonoBehaviourPropertyBinding();
    RegisterMonoBehaviourPropertyBinding();
    EXPECT_EQ(GetMonoBehaviourPropertyBinding(), nullptr) << "no animation module, no binding";

    MonoBehaviourModuleHooks hooks = GetMonoBehaviourModuleHooks();
    hooks.registerAnimationBinding = [](int classID, int type, IAnimationBinding*)
    { gModuleCalls.push_back("register " + std::to_string(classID) + " " + std::to_string(type)); };
    SetMonoBehaviourModuleHooks(hooks);
    RegisterMonoBehaviourPropertyBinding();
    const MonoBehaviourPropertyBinding* binding = GetMonoBehaviourPropertyBinding();
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(gModuleCalls, (Log {"register 114 24"}));

    struct Case
    {
        const char* attribute;
        bool objectReference;
        bool bound;
    };
    // The name must match in exact case and the curve must not be an object reference: "m_Enabled"
    // as a reference is refused, and so is "m_enabled".
    for (const Case& c : {Case {"m_Enabled", false, true}, Case {"m_Enabled", true, false},
             Case {"m_enabled", false, false}, Case {"score", false, false}})
    {
        GenericBinding generic;
        EXPECT_EQ(binding->GenerateBinding(c.attribute, c.objectReference, generic), c.bound) << c.attribute;
    }

    Radir::GameObject& object = NewObject("lamp");
    MonoBehaviour& behaviour = AddScript(object, "LifecycleScript");
    // Discards the messages from adding the script, so the later comparison holds only what the
    // curve caused.
    TakeLog();
    GenericBoundCurve curve {nullptr, MonoBehaviourPropertyBinding::kCustomBindingType, binding, &behaviour};
    EXPECT_EQ(binding->BindValue(behaviour, GenericBinding(), curve), 100001);
    EXPECT_EQ(binding->GetFloatValue(curve), 1.0f);
    // A value very near zero counts as off, and reading back gives a clean 0. The next value,
    // -0.5, switches the behaviour on, so the distance from zero decides and not the sign.
    binding->SetFloatValue(curve, 0.0005f);
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_EQ(binding->GetFloatValue(curve), 0.0f);
    binding->SetFloatValue(curve, -0.5f);
    EXPECT_TRUE(behaviour.GetEnabled());
    binding->SetFloatValue(curve, 0.5f);
    // Three values were set but only two messages came: 0.5 found the behaviour already enabled,
    // so OnEnable did not run again.
    EXPECT_EQ(TakeLog(), (Log {"lamp.OnDisable", "lamp.OnEnable"}));
    DestroyObjectWithChecks(&object, true);
    // TearDown restores only the hook table, so the binding has to be dropped here.
    UnregisterMonoBehaviourPropertyBinding();
    EXPECT_EQ(GetMonoBehaviourPropertyBinding(), nullptr);
}

TEST_F(ScriptModuleHooks, RenderObjectReceiversAreCalledWhileActiveAndUnlinkedWhenRemoved)
{
    InstallModules();
    Radir::GameObject& object = NewObject("probe");
    MonoBehaviour& behaviour = AddScript(object, "RenderHooksScript");
    ASSERT_EQ(gRenderReceivers.size(), 1u);
    // Walks the linked list as a render manager would, calling each node's owner.
    for (ListNode<MonoBehaviour>* node = gRenderReceivers.First(); node != gRenderReceivers.End(); node = node->GetNext())
        node->GetOwner()->RenderObject();
    // Start was still pending when rendering asked for the script, so it runs before the first
    // OnRenderObject. The log was not emptied beforehand, which also shows that adding this script
    // logs nothing.
    EXPECT_EQ(TakeLog(), (Log {"probe.Start", "probe.OnRenderObject"})) << "Start first";

    object.SetActive(false);
    EXPECT_EQ(gRenderReceivers.size(), 0u);
    // Calls the behaviour directly although it is already unlinked, which tests its own check for
    // an inactive object apart from the list.
    behaviour.RenderObject();
    EXPECT_EQ(TakeLog(), (Log {})) << "an inactive game object is not rendered for";
    DestroyObjectWithChecks(&object, true);
}

TEST_F(ScriptModuleHooks, ImageEffectsGoOnlyToACamerasGameObject)
{
    InstallModules();
    Radir::GameObject& plain = NewObject("plain");
    AddScript(plain, "RenderHooksScript");
    EXPECT_TRUE(gImageFilters.empty()) << "no camera, no filter";

    Radir::GameObject& eye = NewObject("eye");
    CoreString error;
    // The camera is on the object before the script is added, so the filter can be expected as
    // soon as AddScript returns.
    ASSERT_NE(AddComponent(eye, MonoTests::CameraStandIn::kClassID, nullptr, &error), nullptr) << error.c_str();
    MonoBehaviour& effect = AddScript(eye, "RenderHooksScript");
    ASSERT_EQ(gImageFilters.size(), 1u);
    EXPECT_EQ(gImageFilters[0].behaviour, &effect);
    EXPECT_FALSE(gImageFilters[0].opaque);
    TakeLog();
    // Runs the stored callback by hand, as a camera would. Start is pending here too and comes
    // first.
    gImageFilters[0].callback(&effect, &effect, nullptr);
    EXPECT_EQ(TakeLog(), (Log {"eye.Start", "eye.OnRenderImage source"}));

    // RenderHooksScript has an OnGUI as well, so adding it recorded "register" calls that would
    // spoil the comparison below.
    gModuleCalls.clear();
    effect.SetEnabled(false);
    EXPECT_EQ(gModuleCalls, (Log {"removeImageFilter"}));
    EXPECT_TRUE(gImageFilters.empty());
    DestroyObjectWithChecks(&plain, true);
    DestroyObjectWithChecks(&eye, true);
}

TEST_F(ScriptModuleHooks, AnEffectThatDisablesItselfInOnEnableLeavesNoFilterBehind)
{
    InstallModules();
    Radir::GameObject& eye = NewObject("eye");
    CoreString error;
    ASSERT_NE(AddComponent(eye, MonoTests::CameraStandIn::kClassID, nullptr, &error), nullptr) << error.c_str();
    // The script switches itself off while it is still being enabled. A filter added after
    // OnEnable without looking at the enabled state again would stay behind.
    MonoBehaviour& effect = AddScript(eye, "SelfDisablingEffectScript");
    EXPECT_FALSE(effect.GetEnabled());
    EXPECT_EQ(TakeLog(), (Log {"eye.OnEnable"}));
    EXPECT_TRUE(gImageFilters.empty()) << "a disabled behaviour must not stay on the camera";
    DestroyObjectWithChecks(&eye, true);
}

TEST_F(ScriptModuleHooks, OnGUIRunsThroughTheModuleOrIsReportedWithoutIt)
{
    Radir::GameObject& object = NewObject("hud");
    // Capturing must start before the script is added, because the message is printed during that
    // call.
    testing::internal::CaptureStdout();
    MonoBehaviour& stripped = AddScript(object, "RenderHooksScript");
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "OnGUI function detected on MonoBehaviour, but not called, because IMGUI module is stripped."),
        std::string::npos);
    EXPECT_FALSE(stripped.DoGUI(1, 0));
    TakeLog();
    EXPECT_EQ(stripped.GetControlIds(), nullptr);

    // From here the module is present. The behaviour added earlier stays on the object but records
    // no call, so the log below belongs to the two new ones.
    InstallModules();
    MonoBehaviour& hud = AddScript(object, "RenderHooksScript");
    MonoBehaviour& plain = AddScript(object, "LifecycleScript");
    EXPECT_EQ(hud.GetOnGUIDisplayMask(), 77);
    EXPECT_EQ(plain.GetOnGUIDisplayMask(), 1);
    EXPECT_TRUE(hud.DoGUI(1, 3)) << "the module's answer comes back";
    EXPECT_FALSE(hud.DoGUI(0, 3));
    EXPECT_FALSE(plain.DoGUI(1, 0));
    // The id list is created once and reused by the second pass. The script without OnGUI adds no
    // entry.
    EXPECT_EQ(gModuleCalls, (Log {"register", "createControlIds", "pass 1 3", "pass 0 3"}));
    EXPECT_EQ(plain.GetControlIds(), nullptr) << "no OnGUI, no id list";
    Log log = TakeLog();
    // Counted instead of compared whole, since the log also holds other messages from both
    // scripts.
    EXPECT_EQ(std::count(log.begin(), log.end(), "hud.OnGUI"), 2);
    DestroyObjectWithChecks(&object, true);
    EXPECT_EQ(gModuleCalls.back(), "destroyControlIds");
}
} // namespace ScriptModuleHookCases
