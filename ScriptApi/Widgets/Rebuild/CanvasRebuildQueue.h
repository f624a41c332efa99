#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "ScriptApi/Widgets/Pools/IndexedList.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

namespace RadirEngine::UI
{
// Batches the rebuilds of UI elements into one pass a frame, run from Canvas.willRenderCanvases:
// the three layout stages over the layout queue (parents before children), the clippers, then the
// two graphic stages over the graphic queue. Both queues are empty after every update.
struct CanvasRebuildQueue : managed::Object
{
    using ElementList = IndexedList<CanvasElement*>;

    bool performingLayoutUpdate;
    bool performingGraphicUpdate;
    ElementList* layoutQueue;
    ElementList* graphicQueue;
    // The layout queue's entries by their equality key (a layout record stands for its root, so
    // a second record for one root is refused); main thread only, like the queues.
    managed::Dictionary<managed::Object*, CanvasElement*>* layoutKeys;

    static inline CanvasRebuildQueue* s_Instance = nullptr;

    void Construct();
    static CanvasRebuildQueue* GetInstance();

    static bool RegisterForLayoutRebuild(CanvasElement* element) { return TryRegisterForLayoutRebuild(element); }
    static bool TryRegisterForLayoutRebuild(CanvasElement* element);
    static bool RegisterForGraphicRebuild(CanvasElement* element) { return TryRegisterForGraphicRebuild(element); }
    static bool TryRegisterForGraphicRebuild(CanvasElement* element);
    static void Unregister(CanvasElement* element);
    static bool IsRebuildingLayout() { return GetInstance()->performingLayoutUpdate; }
    static bool IsRebuildingGraphics() { return GetInstance()->performingGraphicUpdate; }

    void PerformUpdate();

    // Ancestors of the element's transform; 0 for none.
    static int32_t AncestorCount(CanvasElement* element);

private:
    bool InternalRegisterForLayout(CanvasElement* element);
    bool InternalRegisterForGraphic(CanvasElement* element);
    void InternalUnregister(CanvasElement* element);
    void RemoveLayoutAt(int32_t index);
    void RemoveDeadEntries();
    void RunStages(ElementList* queue, CanvasUpdateStage first, CanvasUpdateStage last);
    void ClearLayoutQueue();
};
RADIR_MANAGED_TYPE(CanvasRebuildQueue);
} // namespace RadirEngine::UI
