#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/IMGUI/IMGUIClassTable.h"
#include "ScriptApi/ImmediateGUI/ControlStateCache.h"
#include "ScriptApi/ImmediateGUI/GUIAbortException.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUITargetAttribute.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/SliderState.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestScripts.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

using ImmediateGUITests::NativeLog;
using RadirEngine::ControlStateCache;
using RadirEngine::GUIAbortException;
using RadirEngine::GUIContent;
using RadirEngine::GUITargetAttribute;
using RadirEngine::GUIUtility;
using RadirEngine::SliderState;

namespace
{
class GUIPassUtility : public ImmediateGUITest
{
protected:
    void SetUp() override
    {
        ImmediateGUITest::SetUp();
        NativeLog().clear();
        m_InstalledHooks = GUIUtility::GetLayoutHooks();
        GUIUtility::GetLayoutHooks() = {};
    }
    void TearDown() override
    {
        GUIUtility::GetLayoutHooks() = m_InstalledHooks;
        ImmediateGUITest::TearDown();
    }

    GUIUtility::LayoutHooks m_InstalledHooks;

    static managed::Exception* Wrapping(managed::Exception* inner)
    {
        managed::Exception* outer = managed::CreateException(managed::ClassOf<managed::Exception>(), "wrapped");
        outer->innerException = inner;
        return outer;
    }
};
} // namespace

TEST_F(GUIPassUtility, TheAbortSignalCountsDirectlyOrOneLevelInnerOnly)
{
    auto* abort = managed::New<GUIAbortException>();
    const struct
    {
        const char* name;
        managed::Exception* exception;
        bool exit;
    } cases[] = {
        {"none", nullptr, false},
        {"the abort itself", abort, true},
        {"one level inner", Wrapping(abort), true},
        {"two levels inner", Wrapping(Wrapping(abort)), false},
        {"another exception", Wrapping(nullptr), false},
    };
    for (const auto& c : cases)
    {
        NativeLog().clear();
        EXPECT_EQ(GUIUtility::EndGUIFromException(c.exception), c.exit) << c.name;
        EXPECT_EQ(NativeLog(), c.exit ? std::vector<std::string> {"exit"} : std::vector<std::string> {}) << c.name;
    }
}

TEST_F(GUIPassUtility, SharedTextContentIsOneObjectClearedToNoneAtTheEnd)
{
    GUIContent* first = GUIContent::SharedTempFromText(Text("first"));
    GUIContent* second = GUIContent::SharedTempFromText(Text("second"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->get_text()->ToUTF8(), "second");

    SetCurrentEvent(7);
    GUIUtility::EndGUI(0);
    EXPECT_EQ(first->get_text(), nullptr) << "none, not the empty text";
    ASSERT_NE(first->get_tooltip(), nullptr);
    EXPECT_EQ(first->get_tooltip()->GetLength(), 0);
    EXPECT_EQ(NativeLog(), std::vector<std::string> {"exit"});
}

TEST_F(GUIPassUtility, EndGUIExitsLastEvenWhenTheLayoutThrows)
{
    GUIUtility::GetLayoutHooks().performLayout = [] { NativeLog().push_back("layout"); };
    GUIUtility::GetLayoutHooks().layoutToScreen = [] { NativeLog().push_back("to screen"); };
    GUIUtility::GetLayoutHooks().selectLayoutCache = [](int32_t, bool) { NativeLog().push_back("select"); };
    SetCurrentEvent(8);
    GUIUtility::EndGUI(1);
    GUIUtility::EndGUI(2);
    GUIUtility::EndGUI(7);
    EXPECT_EQ(NativeLog(),
        (std::vector<std::string> {"layout", "select", "exit", "to screen", "select", "exit", "select", "exit"}));

    NativeLog().clear();
    GUIUtility::GetLayoutHooks().performLayout = [] { managed::RaiseInvalidOperation("layout failed"); };
    EXPECT_EQ(ScriptApiTests::CatchManaged([] { GUIUtility::EndGUI(1); }).message, "layout failed");
    EXPECT_EQ(NativeLog(), std::vector<std::string> {"exit"});
}

TEST_F(GUIPassUtility, BeginGUIKeepsTheModeAndOwnerAndClearsTheChangedFlag)
{
    State().pass.changed = 1;
    GUIUtility::BeginGUI(1, 4242, 0);
    EXPECT_EQ(GUIUtility::s_SkinMode, 1);
    EXPECT_EQ(GUIUtility::s_OwnerInstanceID, 4242);
    EXPECT_EQ(State().pass.changed, 0);
}

TEST_F(GUIPassUtility, GUICallsOutsideOnGUIRaiseTheArgumentError)
{
    const ScriptApiTests::RaisedException raised
        = ScriptApiTests::CatchManaged([] { GUIUtility::RequireInsideOnGUI(); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "You can only call GUI functions from inside OnGUI.");
    State().guiDepth = 1;
    EXPECT_EQ(ScriptApiTests::CatchManaged([] { GUIUtility::RequireInsideOnGUI(); }).className, "(nothing raised)");
    State().guiDepth = 0;
}

TEST_F(GUIPassUtility, TheDisplayMaskComesFromTheAttributeOfTheNamedMethod)
{
    managed::Class* probe = managed::ClassOf<ImmediateGUITests::TargetedProbe>();
    EXPECT_EQ(GUITargetAttribute::GetGUITargetAttrValueOfClass(probe, "OnGUI"), 0b101);
    EXPECT_EQ(GUITargetAttribute::GetGUITargetAttrValueOfClass(probe, "Draw"), -1);
    EXPECT_EQ(GUITargetAttribute::GetGUITargetAttrValueOfClass(probe, "Missing"), -1);
    EXPECT_EQ(ScriptApiTests::CatchManaged([] { GUITargetAttribute::GetGUITargetAttrValueOfClass(nullptr, "OnGUI"); })
                  .className,
        "System.NullReferenceException");
}

TEST_F(GUIPassUtility, StateObjectsAreKeptPerIdAndClassAndReplacedByAnotherClass)
{
    auto* slider = ControlStateCache::GetOrCreate<SliderState>(77);
    EXPECT_EQ(ControlStateCache::GetOrCreate<SliderState>(77), slider);
    EXPECT_NE(ControlStateCache::GetOrCreate<SliderState>(78), slider);
    slider->dragging = true;
    auto* other = ControlStateCache::GetOrCreate<GUIContent>(77);
    EXPECT_NE(static_cast<managed::Object*>(other), static_cast<managed::Object*>(slider));
    SliderState* fresh = ControlStateCache::GetOrCreate<SliderState>(77);
    EXPECT_NE(fresh, slider);
    EXPECT_FALSE(fresh->dragging) << "a new state starts zeroed";
}

TEST_F(GUIPassUtility, TheNativePassFindsItsEntryPointsHere)
{
    const IMGUIClassTable& table = GetIMGUIClassTable();
    EXPECT_NE(table.makeMasterEventCurrent, nullptr);
    EXPECT_NE(table.callWindowDelegate, nullptr);
    EXPECT_NE(table.beginGUI, nullptr);
    EXPECT_NE(table.endGUI, nullptr);
    EXPECT_NE(table.endGUIFromException, nullptr);
    EXPECT_NE(table.getGUITargetAttrValue, nullptr);
    EXPECT_NE(table.guiSkin, nullptr);
    EXPECT_NE(table.guiStyle, nullptr);
    EXPECT_NE(table.sliderState, nullptr);
    EXPECT_TRUE(EndGUIFromException(reinterpret_cast<ScriptingExceptionPtr>(managed::New<GUIAbortException>())));
}
