#pragma once

#include "Runtime/CoreServices/Utilities/MemoryPool.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/Player/GUIEvent.h"

#include <cstdint>
#include <vector>

class BehaviourControlIds;
class GUIWindowList;
class MonoBehaviour;

// What a display keeps between events: the keyboard control, whether focus may show, its windows.
struct DisplayFocusRecord
{
    int32_t keyboardControl = 0;
    int32_t keyboardFocusAllowed = 1;
    GUIWindowList* windows = nullptr; // owned
};

// How the pass reaches a behaviour; the MonoBehaviour's own entry points unless a test installs
// others.
struct OnGUIBehaviourCalls
{
    bool (*runGUI)(MonoBehaviour& behaviour, int layout, int displayIndex);
    BehaviourControlIds* (*controlIds)(MonoBehaviour& behaviour);
    bool (*usesLayout)(MonoBehaviour& behaviour);
    int (*displayMask)(MonoBehaviour& behaviour);
};
void SetOnGUIBehaviourCalls(const OnGUIBehaviourCalls& calls);
const OnGUIBehaviourCalls& GetOnGUIBehaviourCalls();

struct GUILayerNode
{
    int32_t depth;
    MonoBehaviour* behaviour;
    GUILayerNode* previous;
    GUILayerNode* next;
};

// The behaviours with OnGUI in registration order, and the event dispatch that runs them: layout
// first for those that use it, then the event itself by layer, with the windows between layers.
//
// Main thread only.
class OnGUIRegistry
{
public:
    OnGUIRegistry();
    ~OnGUIRegistry();

    // Links the node at the end; a linked node is moved there.
    void Register(ListNode<MonoBehaviour>& node);
    // Writes the final event type back into `event` (12 once used).
    void DispatchEvent(GUIEvent& event, bool fromQueue);
    void ProcessQueuedEvents();
    void RepaintDisplay(int32_t displayIndex);

    size_t GetBehaviourCount() const { return m_Behaviours.size(); }

    bool mouseUsedLastRepaint = false;
    float lastInputTime[kGUIDisplayCount] = {};
    GUIEvent lastEvent[kGUIDisplayCount];
    DisplayFocusRecord focusRecord[kGUIDisplayCount];

private:
    struct LayoutEntry
    {
        MonoBehaviour* behaviour;
    };
    bool RunNonLayoutBehaviours(int32_t displayIndex, std::vector<LayoutEntry>& layoutList);
    void RunLayoutPass(int32_t displayIndex, int32_t incomingType, const std::vector<LayoutEntry>& layoutList);
    void RunRepaint(int32_t displayIndex);
    bool RunInput(int32_t displayIndex);
    void CycleFocus(int32_t displayIndex, int tabDirection);
    void AppendLayer(MonoBehaviour* behaviour, int32_t depth);
    void ClearLayers();
    void SortLayers();
    void MoveFocusIn(int32_t displayIndex);
    void MoveFocusOut(int32_t displayIndex);

    List<MonoBehaviour> m_Behaviours;
    GUILayerNode* m_FirstLayer = nullptr;
    GUILayerNode* m_LastLayer = nullptr;
    int32_t m_LayerCount = 0;
    MemoryPool* m_LayerPool = nullptr;
    // Kept between dispatches so that a frame's passes allocate nothing once warmed up.
    std::vector<LayoutEntry> m_LayoutList;
    std::vector<int32_t> m_UsedPositions;
};
