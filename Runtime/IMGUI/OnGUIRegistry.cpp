/*
 * Delivers GUI events to the registered behaviours, one display at a time. Each dispatch loads the
 * display's focus record into its shared state, runs the behaviours without layout, then gives the
 * others a layout pass that yields their depths, and finally walks the sorted layers for the
 * repaint or the input. The focus goes back into the record at the end. Layers exist only within a
 * dispatch, while behaviours, focus and the last events stay between dispatches. Queued input
 * stops at the first behaviour that uses it; a repaint visits every layer.
 */
#include "Runtime/IMGUI/OnGUIRegistry.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/IMGUI/BehaviourControlIds.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIObjects.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/IMGUI/IMGUIClassTable.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/TimeManager.h"

#include <cstdio>

namespace
{
constexpr int kTabCharacter = 9;
constexpr int kBackTabCharacter = 25;

bool RunBehaviourGUI(MonoBehaviour& behaviour, int layout, int displayIndex)
{
    return behaviour.DoGUI(layout, displayIndex);
}
BehaviourControlIds* BehaviourIds(MonoBehaviour& behaviour)
{
    return behaviour.GetOrCreateGUIState();
}
bool BehaviourUsesLayout(MonoBehaviour& behaviour)
{
    return behaviour.GetUseGUILayout();
}
int BehaviourDisplayMask(MonoBehaviour& behaviour)
{
    return behaviour.GetOnGUIDisplayMask();
}

OnGUIBehaviourCalls gCalls {&RunBehaviourGUI, &BehaviourIds, &BehaviourUsesLayout, &BehaviourDisplayMask};

void MakeEventCurrent(int32_t displayIndex, const GUIEvent& event)
{
    const IMGUIClassTable& table = GetIMGUIClassTable();
    if (table.makeMasterEventCurrent != nullptr)
    {
        ScriptingInvocation call(table.makeMasterEventCurrent);
        call.arguments.AddInt(displayIndex);
        ScriptingExceptionPtr exception = nullptr;
        call.Invoke(&exception);
    }
    // Written after the script call, so the native event holds the incoming values whatever that
    // call did to it.
    GetDisplayGUIState(displayIndex).GetEvent() = event;
}

void NoteMouseMovedForScripts()
{
    const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
    if (core == nullptr || core->setMouseMoved == nullptr)
        return;
    ScriptingInvocationNoArgs call(core->setMouseMoved);
    ScriptingExceptionPtr exception = nullptr;
    call.Invoke(&exception);
}

int TabDirection(const GUIEvent& event)
{
    if (event.type != kGUIKeyDown || (event.character != kTabCharacter && event.character != kBackTabCharacter))
        return 0;
    // The sign comes from modifier bit 1, not from the character: character 25 with modifiers 0
    // still moves forward.
    return (event.modifiers & 1) != 0 ? -1 : 1;
}
} // namespace

void SetOnGUIBehaviourCalls(const OnGUIBehaviourCalls& calls)
{
    gCalls = calls;
}

const OnGUIBehaviourCalls& GetOnGUIBehaviourCalls()
{
    return gCalls;
}

OnGUIRegistry::OnGUIRegistry()
{
    // RepaintDisplay copies these entries, so each needs a value even before its display has
    // received input.
    for (int32_t i = 0; i < kGUIDisplayCount; ++i)
        lastEvent[i] = GUIEvent(i);
}

OnGUIRegistry::~OnGUIRegistry()
{
    // Has to come before the pool is deleted, since it hands the nodes back to it.
    ClearLayers();
    delete m_LayerPool;
    for (DisplayFocusRecord& record : focusRecord)
        DeleteGUIObject(record.windows);
    m_Behaviours.clear();
}

void OnGUIRegistry::Register(ListNode<MonoBehaviour>& node)
{
    node.RemoveFromList();
    m_Behaviours.push_back(node);
}

void OnGUIRegistry::AppendLayer(MonoBehaviour* behaviour, int32_t depth)
{
    if (m_LayerPool == nullptr)
        m_LayerPool = new MemoryPool(true, "mempoolalloc", 48, 32768, kMemEditorGui);
    auto* node = static_cast<GUILayerNode*>(m_LayerPool->Allocate());
    *node = GUILayerNode {depth, behaviour, m_LastLayer, nullptr};
    if (m_LastLayer != nullptr)
        m_LastLayer->next = node;
    else
        m_FirstLayer = node;
    m_LastLayer = node;
    ++m_LayerCount;
}

void OnGUIRegistry::ClearLayers()
{
    for (GUILayerNode* node = m_FirstLayer; node != nullptr;)
    {
        // Read before the node is returned to the pool, whose memory must not be touched
        // afterwards.
        GUILayerNode* next = node->next;
        m_LayerPool->Deallocate(node);
        node = next;
    }
    m_FirstLayer = m_LastLayer = nullptr;
    m_LayerCount = 0;
}

// Stable insertion sort: a node moves ahead only past nodes of strictly greater depth.
void OnGUIRegistry::SortLayers()
{
    // Takes nodes off the old list one by one and searches the sorted list from its end. Depths 5,
    // 1, 5, 0 grow as 5; then 1, 5; then 1, 5, 5 with the later 5 behind the earlier; then 0, 1,
    // 5, 5. Input already in order costs one comparison per node.
    GUILayerNode* sorted = nullptr;
    GUILayerNode* sortedLast = nullptr;
    for (GUILayerNode* node = m_FirstLayer; node != nullptr;)
    {
        GUILayerNode* next = node->next;
        GUILayerNode* after = sortedLast;
        while (after != nullptr && after->depth > node->depth)
            after = after->previous;
        // A null `after` means that the node becomes the new head. The node takes over its
        // successor before `after->next` is overwritten, or the rest of the list would be lost.
        node->previous = after;
        node->next = after != nullptr ? after->next : sorted;
        if (node->next != nullptr)
            node->next->previous = node;
        else
            sortedLast = node;
        if (after != nullptr)
            after->next = node;
        else
            sorted = node;
        node = next;
    }
    m_FirstLayer = sorted;
    m_LastLayer = sortedLast;
}

void OnGUIRegistry::MoveFocusIn(int32_t displayIndex)
{
    DisplayGUIState& state = GetDisplayGUIState(displayIndex);
    DisplayFocusRecord& record = focusRecord[displayIndex];
    state.keyboardControl = record.keyboardControl;
    state.pass.keyboardFocusAllowed = record.keyboardFocusAllowed;
    // Lent to the state for the length of the dispatch; MoveFocusOut takes it back, and the record
    // remains the owner.
    state.windows = record.windows;
    state.pixelsPerPoint = 1.0f;
}

void OnGUIRegistry::MoveFocusOut(int32_t displayIndex)
{
    DisplayGUIState& state = GetDisplayGUIState(displayIndex);
    DisplayFocusRecord& record = focusRecord[displayIndex];
    record.keyboardControl = state.keyboardControl;
    record.keyboardFocusAllowed = state.pass.keyboardFocusAllowed;
    record.windows = state.windows;
    state.windows = nullptr;
    if (record.windows != nullptr)
        record.windows->ReleaseHandles();
}

// The list is detached and each node linked back as the walk reaches it, so a behaviour may
// leave the list (be disabled or destroyed) during its own OnGUI without breaking the walk.
bool OnGUIRegistry::RunNonLayoutBehaviours(int32_t displayIndex, std::vector<LayoutEntry>& layoutList)
{
    List<MonoBehaviour> detached;
    // Moving a node unlinks it from the source list, which is how this loop ends.
    while (!m_Behaviours.empty())
        detached.push_back(*m_Behaviours.First());
    bool used = false;
    while (!detached.empty())
    {
        ListNode<MonoBehaviour>& node = *detached.First();
        // Linked back before any test or call, so skipped behaviours stay registered and the
        // registration order is kept.
        m_Behaviours.push_back(node);
        MonoBehaviour& behaviour = *node.GetOwner();
        // A mask of 5 lets the behaviour run on displays 0 and 2 and skips it on display 1.
        if ((gCalls.displayMask(behaviour) & (1 << displayIndex)) == 0)
            continue;
        // The walk goes on after the event is used, because the remaining nodes still have to be
        // linked back and the layout users collected. Only further non-layout runs are dropped.
        if (gCalls.usesLayout(behaviour))
            layoutList.push_back(LayoutEntry {&behaviour});
        else if (!used)
            used = gCalls.runGUI(behaviour, 0, displayIndex);
    }
    return used;
}

void OnGUIRegistry::RunLayoutPass(
    int32_t displayIndex, int32_t incomingType, const std::vector<LayoutEntry>& layoutList)
{
    DisplayGUIState& state = GetDisplayGUIState(displayIndex);
    GUIEvent& event = state.GetEvent();
    event.type = kGUILayout;
    GUIWindowList::PreLayer(state, true);
    for (const LayoutEntry& entry : layoutList)
    {
        gCalls.runGUI(*entry.behaviour, 1, displayIndex);
        // The depth is read after the behaviour has run, so it is the value that the run left in
        // the state.
        AppendLayer(entry.behaviour, state.pass.layerDepth);
    }
    // The windows need a clip pass of their own, as DoGUI opens and closes one for each behaviour.
    state.clipStack.BeginPass(event);
    GUIWindowList::PostLayer(state);
    state.clipStack.EndPass(event);
    SortLayers();
    // The repaint or input walk that follows runs the same behaviours again, this time with the
    // real event type.
    event.type = incomingType;
}

void OnGUIRegistry::RunRepaint(int32_t displayIndex)
{
    DisplayGUIState& state = GetDisplayGUIState(displayIndex);
    GUIEvent& event = state.GetEvent();
    state.mouseUsed = 0;
    mouseUsedLastRepaint = false;
    GUIWindowList::PreLayer(state, true);
    bool windowsPainted = false;
    // Walks from the greatest depth to the smallest, so lower depths paint later and end up on
    // top. Sorted depths -1, 0, 2, 5 paint as 5, 2, the windows, 0, -1.
    for (GUILayerNode* node = m_LastLayer; node != nullptr; node = node->previous)
    {
        gCalls.runGUI(*node->behaviour, 1, displayIndex);
        // Looks at the node to be painted next: the windows go in just before the first depth
        // below 1, or after the last node if there is none.
        if (!windowsPainted && (node->previous == nullptr || node->previous->depth < 1))
        {
            windowsPainted = true;
            state.clipStack.BeginPass(event);
            GUIWindowList::PostLayer(state);
            state.clipStack.EndPass(event);
        }
    }
}

bool OnGUIRegistry::RunInput(int32_t displayIndex)
{
    DisplayGUIState& state = GetDisplayGUIState(displayIndex);
    GUIEvent& event = state.GetEvent();
    // Starts from the value that the previous dispatch left behind.
    state.mouseUsed = mouseUsedLastRepaint ? 1 : 0;
    if (event.type == kGUIUsed)
        return true;
    bool windowsDone = false;
    // Walks opposite to the repaint, so what was painted on top is asked first. With depths -1, 0,
    // 2, 5 the windows are handled around the run of 2; with only -1 and 0, around the run of 0,
    // the last node.
    for (GUILayerNode* node = m_FirstLayer; node != nullptr; node = node->next)
    {
        bool used;
        if (!windowsDone && (node->next == nullptr || node->depth >= 1))
        {
            windowsDone = true;
            GUIWindowList::PreLayer(state, true);
            used = gCalls.runGUI(*node->behaviour, 1, displayIndex);
            GUIWindowList::PostLayer(state);
        }
        else
            used = gCalls.runGUI(*node->behaviour, 1, displayIndex);
        // The type is tested as well, since the windows can use the event without the behaviour's
        // own result saying so. Returning here keeps the event from deeper layers, and from the
        // windows if their turn has not come.
        if (used || event.type == kGUIUsed)
            return true;
    }
    return event.type == kGUIUsed;
}

void OnGUIRegistry::CycleFocus(int32_t displayIndex, int tabDirection)
{
    DisplayGUIState& state = GetDisplayGUIState(displayIndex);
    std::vector<BehaviourControlIds*> lists;
    // A focused window keeps the tab cycle within its own controls. Without one, the controls of
    // the layers are joined in depth order, leaving out behaviours that have no id list.
    GUIWindowRecord* focused
        = state.windows != nullptr ? state.windows->FindWindow(state.windows->focusedWindow) : nullptr;
    if (focused != nullptr)
        lists.push_back(&focused->controlIds);
    else
    {
        lists.reserve(size_t(m_LayerCount));
        for (GUILayerNode* node = m_FirstLayer; node != nullptr; node = node->next)
            if (BehaviourControlIds* ids = gCalls.controlIds(*node->behaviour))
                lists.push_back(ids);
    }
    state.keyboardControl = CycleKeyboardFocus(lists.data(), int(lists.size()), tabDirection > 0);
}

void OnGUIRegistry::DispatchEvent(GUIEvent& incoming, bool fromQueue)
{
    const int32_t displayIndex = incoming.displayIndex;
    if (!IsValidGUIDisplay(displayIndex))
    {
        char message[96];
        std::snprintf(
            message, sizeof(message), "GUI Error: event of display %d dropped (displays 0-7)", int(displayIndex));
        RADIR_LOG_ERROR(message);
        return;
    }
    MakeEventCurrent(displayIndex, incoming);
    DisplayGUIState& state = GetDisplayGUIState(displayIndex);
    GUIEvent& event = state.GetEvent();
    if (!PushCurrentGUIDisplay(displayIndex))
        return;
    MoveFocusIn(displayIndex);
    // With nobody to run, the focus and the current display are still put back, and the event's
    // type stays as it came.
    if (m_Behaviours.empty())
    {
        MoveFocusOut(displayIndex);
        mouseUsedLastRepaint = false;
        PopCurrentGUIDisplay();
        return;
    }
    // Type and tab direction are taken now, because the layout pass and the behaviours change the
    // event.
    const int32_t incomingType = event.type;
    const int tabDirection = TabDirection(event);
    // A dispatch may nest (a script dispatching from its GUI code), so the kept list is taken.
    std::vector<LayoutEntry> layoutList;
    layoutList.swap(m_LayoutList);
    layoutList.clear();
    layoutList.reserve(m_Behaviours.size());
    bool used = RunNonLayoutBehaviours(displayIndex, layoutList);
    ClearLayers();
    if (!layoutList.empty())
        RunLayoutPass(displayIndex, incomingType, layoutList);
    if (!fromQueue)
        RunRepaint(displayIndex);
    else
    {
        // An event used by a non-layout behaviour is not offered to the layers, though their
        // layout pass has already run. The mouse flag is then set as RunInput would have set it.
        if (!used)
            used = RunInput(displayIndex);
        else
            state.mouseUsed = mouseUsedLastRepaint ? 1 : 0;
        // A press that nobody used takes the keyboard control away from whatever held it.
        if (incomingType == kGUIMouseDown && !used)
            state.keyboardControl = 0;
        if ((incomingType == kGUIMouseDown || incomingType == kGUIMouseUp) && used)
            state.mouseUsed = 1;
    }
    // Needs the layers and the final `used`, so it comes before ClearLayers; it also comes before
    // MoveFocusOut, which saves the new control.
    if (tabDirection != 0 && !used && m_LayerCount != 0)
        CycleFocus(displayIndex, tabDirection);
    ClearLayers();
    MoveFocusOut(displayIndex);
    mouseUsedLastRepaint = state.mouseUsed != 0;
    if (state.mouseUsed != 0)
        NoteMouseMovedForScripts();
    // ProcessQueuedEvents reads this type to decide whether the event leaves the queue.
    incoming.type = event.type;
    // Gives the vector back with its grown capacity for the next dispatch.
    layoutList.swap(m_LayoutList);
    PopCurrentGUIDisplay();
}

void OnGUIRegistry::ProcessQueuedEvents()
{
    GUIEventManager& queue = GetGUIEventManager();
    // Noted before the dispatches, as used events are taken out of the queue below.
    for (int32_t i = 0; i < kGUIDisplayCount; ++i)
        if (const GUIEvent* newest = queue.GetLastEventForDisplay(i))
            lastEvent[i] = *newest;
    std::vector<int32_t>& usedPositions = m_UsedPositions;
    usedPositions.clear();
    for (int32_t j = 0; j < queue.GetEventCount(); ++j)
    {
        // A copy, so the type change made by the dispatch does not reach the queue's own entry.
        GUIEvent event(queue.GetEvent(j));
        if (event.type == kGUIMouseMove)
            continue;
        if (!IsValidGUIDisplay(event.displayIndex))
        {
            DispatchEvent(event, true); // logs the drop
            continue;
        }
        if (event.type == kGUIMouseDown || event.type == kGUIMouseUp || event.type == kGUIKeyDown)
            if (TimeManager* time = GetTimeManagerPtr())
                lastInputTime[event.displayIndex] = float(time->GetRealtime());
        DispatchEvent(event, true);
        if (event.type == kGUIUsed)
            usedPositions.push_back(j);
    }
    // Removes from the back so that earlier positions stay right. With 1 and 3 used, 3 goes first
    // and 1 is unaffected; the other way round, the event from 3 would by then sit at 2.
    for (size_t k = usedPositions.size(); k-- > 0;)
        queue.RemoveEvent(usedPositions[k]);
}

void OnGUIRegistry::RepaintDisplay(int32_t displayIndex)
{
    if (!IsValidGUIDisplay(displayIndex))
        return;
    // The display's last event supplies the remaining fields, and only the type and display are
    // replaced in the copy.
    GUIEvent event(lastEvent[displayIndex]);
    event.type = kGUIRepaint;
    event.displayIndex = displayIndex;
    DispatchEvent(event, false);
}
