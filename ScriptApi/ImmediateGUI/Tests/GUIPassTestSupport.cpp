/*
 * Drives GUI code through one complete event at a time and offers short helpers for reserving
 * controls, opening groups and building styles. RunPass sets the event, opens the native and
 * script sides, applies the shared skin, runs the body and closes again in reverse. Reserve, Fixed
 * and Open work on the layout state that RunPass prepares, so they belong inside a body. Rectangle
 * comparison and printing support the assertions.
 */
#include "ScriptApi/ImmediateGUI/Tests/GUIPassTestSupport.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Player/GUIEvent.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"
#include "ScriptApi/Math/RectOffset.h"

#include <ostream>

void GUIPassTest::SetUp()
{
    ImmediateGUITest::SetUp();
    State().pixelsPerPoint = 1.0f;
    // The screen size lives in globals that outlast a test, so it is set again here after tests
    // that change it.
    ImmediateGUITests::g_ScreenWidth = 400;
    ImmediateGUITests::g_ScreenHeight = 300;
    ImmediateGUITests::g_PassSkin = managed::New<RadirEngine::GUISkin>();
    ImmediateGUITests::g_PassSkin->OnEnable();
}

void GUIPassTest::TearDown()
{
    ImmediateGUITests::g_PassSkin = nullptr;
    // The skin statics would otherwise carry this test's skin into the next one.
    RadirEngine::GUI::currentSkin = nullptr;
    RadirEngine::GUISkin::s_Current = nullptr;
    ImmediateGUITest::TearDown();
}

void GUIPassTest::RunPass(int type, const std::function<void()>& body, float x, float y, int32_t owner)
{
    RadirEngine::Event* event = SetCurrentEvent(type, x, y);
    // The movement is written straight into the native event behind the wrapper, since
    // SetCurrentEvent is given only the type and position.
    static_cast<GUIEvent*>(event->m_Ptr)->delta = Vector2f(m_DeltaX, m_DeltaY);
    State().BeginBehaviourGUI(m_Ids);
    RadirEngine::GUIUtility::BeginGUI(0, owner, 1);
    RadirEngine::GUI::ApplySkin(ImmediateGUITests::g_PassSkin);
    try
    {
        body();
        // EndGUI is inside the try so that an exception it raises gets the same unwinding as one
        // from the body.
        RadirEngine::GUIUtility::EndGUI(1);
    }
    catch (...)
    {
        // A body that raised may have left clips pushed. They are dropped before the native pass
        // is closed, and the same fixture can then run another pass.
        State().clipStack.Clear();
        State().EndBehaviourGUI();
        throw;
    }
    State().EndBehaviourGUI();
}

int GUIPassTest::CurrentType()
{
    return RadirEngine::Event::GetCurrent()->get_type();
}

RadirEngine::LayoutOptions* GUIPassTest::Options(std::initializer_list<std::pair<int32_t, float>> sizes)
{
    auto* options = RadirEngine::LayoutOptions::New(sizes.size());
    size_t index = 0;
    for (const auto& [kind, value] : sizes)
    {
        // Stretch weights and spacing are boxed ints, the sizes floats.
        const bool integral = kind == 6 || kind == 7 || kind == 13;
        // The kind decides the boxed type: a fixed width of 120 is boxed as the float 120, while
        // kind 6 with 1 is boxed as the integer 1. The integer conversion drops any fraction.
        managed::Object* boxed = integral ? managed::Box(int32_t(value)) : managed::Box(value);
        options->Data()[index++] = RadirEngine::LayoutOption::Make(kind, boxed);
    }
    return options;
}

RadirEngine::Rect GUIPassTest::Reserve(RadirEngine::LayoutOptions* options, ScriptStyle* style)
{
    // A null style is replaced by the empty one, while null options are passed on as they are.
    return RadirEngine::GUILayoutUtility::ReserveRect(
        RadirEngine::GUIContent::Blank(), style != nullptr ? style : ScriptStyle::NoStyle(), options);
}

RadirEngine::Rect GUIPassTest::Fixed(float width, float height, ScriptStyle* style)
{
    using Kind = RadirEngine::LayoutOptionKind;
    return Reserve(Options({{Kind::FixedWidth, width}, {Kind::FixedHeight, height}}), style);
}

RadirEngine::LayoutGroup* GUIPassTest::Open(bool vertical, RadirEngine::LayoutOptions* options, ScriptStyle* style)
{
    RadirEngine::LayoutGroup* group = RadirEngine::GUILayoutUtility::OpenGroup(
        style != nullptr ? style : ScriptStyle::NoStyle(), options, managed::ClassOf<RadirEngine::LayoutGroup>());
    // The direction is set after opening but before the caller adds entries. The caller must
    // balance this with CloseGroup.
    group->isVertical = vertical;
    return group;
}

ScriptStyle* GUIPassTest::MarginStyle(int left, int right, int top, int bottom)
{
    ScriptStyle* style = ScriptStyle::NewStyle();
    // The margin object is a view of the style's own offset, so the setters change the style and
    // nothing has to be assigned back.
    RadirEngine::RectOffset* margin = style->get_margin();
    margin->set_left(left);
    margin->set_right(right);
    margin->set_top(top);
    margin->set_bottom(bottom);
    return style;
}

namespace RadirEngine
{
bool operator==(const Rect& a, const Rect& b)
{
    // Exact float comparison, with no tolerance. Both operators sit in Rect's namespace so that
    // argument-dependent lookup finds them from inside the assertion templates.
    return a.m_XMin == b.m_XMin && a.m_YMin == b.m_YMin && a.m_Width == b.m_Width && a.m_Height == b.m_Height;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect)
{
    return out << "(" << rect.m_XMin << ", " << rect.m_YMin << ", " << rect.m_Width << ", " << rect.m_Height << ")";
}
} // namespace RadirEngine
