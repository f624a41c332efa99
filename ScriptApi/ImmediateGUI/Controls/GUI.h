#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

#include <cstdint>

namespace RadirEngine
{
struct GUIContent;
struct GUISkin;
struct GUIStyle;
struct GUIWindowFunction;
struct Material;
struct ScrollViewRecord;
struct Texture;

// The immediate-mode controls scripts call from OnGUI: each call asks for a control id, reacts to
// the current event as filtered for that id, and draws on repaint. What persists between events
// lives in the hot control, per-id state objects, the caller's own variables and the statics
// here.
//
// Main thread only, inside the OnGUI pass; the statics are unsynchronised.
struct GUI : managed::Object
{
    static constexpr int32_t kFocusPassive = 0;
    static constexpr int32_t kFocusNone = 2;
    static constexpr float kWheelStep = 20.0f;
    static constexpr double kFirstRepeatDelay = 0.25;
    static constexpr double kRepeatInterval = 0.03;

    static inline float stepAmount = 10.0f;
    static inline int32_t activeScrollerId = 0;
    static inline int32_t boxHint = 0;
    static inline int32_t repeatButtonHint = 0;
    static inline int32_t sliderHint = 0;
    static inline int32_t groupHint = 0;
    static inline int32_t scrollViewHint = 0;
    static inline GUISkin* currentSkin = nullptr;
    static inline managed::List<ScrollViewRecord*>* scrollViewStack = nullptr;
    // Held scroller buttons and held slider paging, in wall-clock seconds: the earliest next step,
    // and the side of the thumb a held trough press is on (1 beyond, -1 before, 0 none).
    static inline double nextRepeatTime = 0.0;
    static inline int32_t pageScrollSide = 0;

    static void StaticConstruct();
    // C++ callers reach the statics without the runtime's first-use initialisation.
    static void EnsureInitialised();

    static void DrawTextLabel(Rect rect, managed::String* text);
    static void DrawLabel(Rect rect, GUIContent* content, GUIStyle* style);
    static void DoLabel(Rect rect, GUIContent* content, void* style);
    static void DrawTextureRegion(Rect rect, Texture* texture, Rect texCoords, bool alphaBlend);
    static void DrawTextureRegionBlended(Rect rect, Texture* texture, Rect texCoords)
    {
        DrawTextureRegion(rect, texture, texCoords, true);
    }
    static void DrawBox(Rect rect, GUIContent* content, GUIStyle* style);
    static bool DrawTextButton(Rect rect, managed::String* text);
    static bool DrawButton(Rect rect, GUIContent* content, GUIStyle* style);
    static bool DoButton(Rect rect, GUIContent* content, void* style);
    static bool DrawTextRepeatButton(Rect rect, managed::String* text);
    static bool HandleRepeatButton(Rect rect, GUIContent* content, GUIStyle* style, int32_t focus);
    static float DrawHorizontalSlider(Rect rect, float value, float leftValue, float rightValue);
    static float HandleSlider(Rect rect, float value, float size, float start, float end, GUIStyle* sliderStyle,
        GUIStyle* thumbStyle, bool horizontal, int32_t controlID);
    static float DrawHorizontalScrollbar(
        Rect rect, float value, float size, float leftValue, float rightValue, GUIStyle* style);
    static float DrawVerticalScrollbar(
        Rect rect, float value, float size, float topValue, float bottomValue, GUIStyle* style);
    static float HandleScroller(Rect rect, float value, float size, float leftValue, float rightValue,
        GUIStyle* barStyle, GUIStyle* thumbStyle, GUIStyle* firstStyle, GUIStyle* secondStyle, bool horizontal);
    static bool HandleScrollerStepButton(int32_t scrollerID, Rect rect, GUIStyle* style);
    static void OpenGroup(Rect rect, GUIContent* content, GUIStyle* style);
    static void CloseGroup();
    static Vector2 OpenScrollView(Rect rect, Vector2 scrollPosition, Rect viewRect, bool alwaysHorizontal,
        bool alwaysVertical, GUIStyle* horizontalBar, GUIStyle* verticalBar, GUIStyle* background);
    static void CloseScrollView(bool handleScrollWheel);
    static Rect DrawWindow(int32_t id, Rect rect, GUIWindowFunction* function, GUIContent* title, GUIStyle* style);
    static Rect DoWindow(int32_t id, Rect rect, GUIWindowFunction* function, GUIContent* title, GUIStyle* style,
        GUISkin* skin, bool forceRect);
    static void CallWindowDelegate(GUIWindowFunction* function, int32_t id, GUISkin* skin, int32_t forceRect,
        float width, float height, GUIStyle* style);

    static Color GetColor();
    static void SetColor(Color color);
    static void SetContentColor(Color color);
    static void set_changed(bool changed);
    static GUISkin* GetSkin();
    static void SetSkin(GUISkin* skin);
    static void ApplySkin(GUISkin* skin);

    static Material* get_blendMaterial();
    static Material* get_blitMaterial();
    static void InternalRepaintEditorWindow();

private:
    static float ScrollbarOf(Rect rect, float value, float size, float low, float high, GUIStyle* style,
        bool horizontal, const char* firstSuffix, const char* secondSuffix);
    static void ScrollAxes(Rect rect, Vector2& scroll, ScrollViewRecord* record, Rect& clip, bool alwaysHorizontal,
        bool alwaysVertical, GUIStyle* horizontalBar, GUIStyle* verticalBar, GUIStyle* background);
    static void ReserveScrollerIds();
};
RADIR_MANAGED_TYPE(GUI);
} // namespace RadirEngine
