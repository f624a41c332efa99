#pragma once

#include "Runtime/IMGUI/BehaviourControlIds.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutOption.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"
#include "ScriptApi/Math/Rect.h"

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <utility>

namespace RadirEngine
{
struct GUISkin;
struct GUIStyle;
struct LayoutGroup;
} // namespace RadirEngine

// One owner's GUI code run on real events the way the native pass runs it: the event made
// current, the owner's control ids and GUI depth set, the script side's begin and end around the
// body, and the test skin made current. The screen is 400 x 300 points.
class GUIPassTest : public ImmediateGUITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Raises what the body raises, after unwinding the native pass state as the pass does.
    void RunPass(int type, const std::function<void()>& body, float x = 0.0f, float y = 0.0f, int32_t owner = 1);
    void LayoutThenRepaint(const std::function<void()>& body)
    {
        RunPass(8, body);
        RunPass(7, body);
    }
    static int CurrentType();

    static RadirEngine::LayoutOptions* Options(std::initializer_list<std::pair<int32_t, float>> sizes);
    // A reservation with the style (the empty style when none), and a fixed-size one.
    static RadirEngine::Rect Reserve(RadirEngine::LayoutOptions* options, ScriptStyle* style = nullptr);
    static RadirEngine::Rect Fixed(float width, float height, ScriptStyle* style = nullptr);
    static RadirEngine::LayoutGroup* Open(
        bool vertical, RadirEngine::LayoutOptions* options = nullptr, ScriptStyle* style = nullptr);
    // A style of its own with the given margins (left, right, top, bottom).
    static ScriptStyle* MarginStyle(int left, int right, int top = 0, int bottom = 0);

    BehaviourControlIds m_Ids;
    // The pointer movement the next passes' events carry (the scroll wheel's delta).
    float m_DeltaX = 0.0f;
    float m_DeltaY = 0.0f;
};

namespace RadirEngine
{
// Rectangles compare field by field.
bool operator==(const Rect& a, const Rect& b);
std::ostream& operator<<(std::ostream& out, const Rect& rect);
} // namespace RadirEngine

namespace ImmediateGUITests
{
inline int32_t g_ScreenWidth = 400;
inline int32_t g_ScreenHeight = 300;
// The skin every pass makes current after its begin: a new one per test, its built-in styles
// named as the built-in skin's (kept here, where the collector sees it).
inline RadirEngine::GUISkin* g_PassSkin = nullptr;
} // namespace ImmediateGUITests
