#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/IMGUI/BehaviourControlIds.h"
#include "Runtime/IMGUI/GUIStyleText.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <vector>

class DisplayGUIState;

// One window a script declared: where it is, what its frame looks like (its title a copy), and the
// managed objects (function, skin, style) held while the current event is processed.
struct GUIWindowRecord
{
    int32_t id = 0;
    BehaviourControlIds controlIds;
    Rectf rect;
    int32_t depth = -1;
    GUIContentData title;
    bool used = false;
    bool moved = false;
    uint8_t forceRect = 0;
    ScriptingGCHandle function = 0;
    ScriptingGCHandle skin = 0;
    ScriptingGCHandle style = 0;
    ColorRGBAf color;
    ColorRGBAf backgroundColor;
    ColorRGBAf contentColor;
    Matrix4x4f matrix;
    bool enabled = true;

    void ReleaseHandles();
};

// The windows of one display, front-most first.
//
// Main thread only.
class GUIWindowList
{
public:
    ~GUIWindowList();

    // GUI.Window: records the window and answers its rectangle (zero inside another window's function).
    static Rectf DeclareWindow(DisplayGUIState& state, int32_t id, const Rectf& rect, ScriptingObjectPtr function,
        const GUIContentData* title, ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect);
    // (0, 0, 0, 0) for an unknown id.
    Rectf GetWindowRect(int32_t id) const;
    void MoveWindow(int32_t id, const Rectf& rect);

    // The window steps around the layers of a pass; nothing without a list.
    static void PreLayer(DisplayGUIState& state, bool setUpClip);
    static void PostLayer(DisplayGUIState& state);

    void ReleaseHandles();
    GUIWindowRecord* FindWindowUnderMouse(DisplayGUIState& state);
    GUIWindowRecord* FindWindow(int32_t id) const;

    int32_t GetCount() const { return int32_t(m_Windows.size()); }
    GUIWindowRecord& GetWindow(int32_t index) { return *m_Windows[size_t(index)]; }

    int32_t focusedWindow = -1;
    bool needsSort = false;
    GUIWindowRecord* currentWindow = nullptr;

private:
    void Sort();
    void RemoveUndeclared();
    void RunWindow(GUIWindowRecord& window, DisplayGUIState& state);
    GUIWindowRecord* ChooseTarget(DisplayGUIState& state);

    std::vector<GUIWindowRecord*> m_Windows;
};
