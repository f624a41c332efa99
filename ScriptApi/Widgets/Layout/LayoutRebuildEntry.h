#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Widgets/Pools/RecyclePool.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include <cstdint>

namespace RadirEngine
{
struct RectTransform;
}

namespace RadirEngine::UI
{
// A pending layout rebuild of the hierarchy under one root. Records are pooled and compare by
// their root's hash, so the rebuild queue holds at most one per root. The rebuild calculates
// sizes bottom-up and applies them top-down, the horizontal axis before the vertical one.
struct LayoutRebuildEntry : managed::Object
{
    using Operation = void (*)(managed::Object* component);
    using Pool = RecyclePool<LayoutRebuildEntry*>;

    RectTransform* root;
    int32_t cachedHash;

    static inline Pool* s_Pool = nullptr;

    void Initialize(RectTransform* rect);
    void Clear();

    // The canvas element contract.
    void Rebuild(CanvasUpdateStage stage);
    Transform* GetTransform();
    void LayoutComplete();
    void GraphicUpdateComplete() { }
    bool IsDestroyed();
    managed::String* ToString();
    bool Equals(LayoutRebuildEntry* other) { return other != nullptr && other->cachedHash == cachedHash; }
    int32_t GetHashCode() { return cachedHash; }

    // The entry point of every layout mark: queues the topmost root reached from the rect
    // through parents with an enabled layout group, or nothing when the rect neither sits in
    // such a group nor drives a layout itself.
    static void MarkForRebuild(RectTransform* rect);
    static void MarkRootForRebuild(RectTransform* root);
    // The layout stage for the rect, now, without the queue or a parent search.
    static void ForceRebuildNow(RectTransform* rect);
    static void OnDrivenPropertiesReapplied(managed::Object* target, RectTransform* rect);

    static void RunCalculation(RectTransform* rect, Operation operation);
    static void RunDrivers(RectTransform* rect, Operation operation);
    static bool HasEnabledGroup(RectTransform* rect);
    static bool HasEnabledDriver(RectTransform* rect);
    // The parent as a rect transform, or none.
    static RectTransform* ParentRect(Transform* transform);

    // The class initialiser: the record pool and the reapply subscription, for the program's life.
    static void StaticConstruct();
    static Pool* GetPool();
    static void ClearOnRelease(LayoutRebuildEntry* entry) { entry->Clear(); }
};
RADIR_MANAGED_TYPE(LayoutRebuildEntry);
} // namespace RadirEngine::UI
