#pragma once

#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

#include <atomic>
#include <cstdint>

namespace RadirEngine
{
struct RectTransform;

// Called with a rect transform whose driven properties are to be applied again.
struct ReapplyDrivenProperties : managed::Object
{
    using Function = void (*)(managed::Object* target, RectTransform* driven);
    void* function;
    managed::Object* target;
    ReapplyDrivenProperties* next; // the multicast chain, in the order added

    void Invoke(RectTransform* driven);
    static ReapplyDrivenProperties* Create(Function function, managed::Object* target);
};
RADIR_MANAGED_TYPE(ReapplyDrivenProperties);

// A UI element's rectangle: anchors in the parent's rectangle, a pivot, an anchored position and
// a size delta. The stored values are native; the edits below combine them.
struct RectTransform : Transform
{
    static inline ReapplyDrivenProperties* reapplyDrivenProperties = nullptr;

    Rect get_rect();
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);

    static void AddReapplyHandler(ReapplyDrivenProperties* handler);
    static void RemoveReapplyHandler(ReapplyDrivenProperties* handler);
    // The engine calls this by name.
    static void SendReapplyDrivenProperties(RectTransform* driven);

    void GetLocalCorners(managed::ArrayOf<Vector3>* corners);
    void GetWorldCorners(managed::ArrayOf<Vector3>* corners);
    void SetMinCornerOffset(Vector2 value);
    void SetMaxCornerOffset(Vector2 value);
    // Edge 0 left, 1 right, 2 top, 3 bottom.
    void SetInsetAndSize(int32_t edge, float inset, float size);
    void SetSizeAlongAxis(int32_t axis, float size);
    Vector2 GetParentSize();

    // A hint, no effect on any value: brings the engine's stored layout values of this rect near,
    // so that a group that places many children warms the next ones' while it writes the current
    // one's (each child's values are met once per pass, far apart on the heap).
    void PrefetchLayoutValues() const
    {
        const char* native = static_cast<const char*>(GetNativePointer());
        if (native == nullptr) [[unlikely]]
            return;
        int32_t first = s_LayoutValuesFirst.load(std::memory_order_relaxed);
        int32_t last = s_LayoutValuesLast.load(std::memory_order_relaxed);
        if (first < 0) [[unlikely]]
            FindLayoutValuesSpan(first, last);
        __builtin_prefetch(native + first);
        __builtin_prefetch(native + last);
    }

private:
    void FindLayoutValuesSpan(int32_t& first, int32_t& last) const;
    // Where the engine keeps the values in its object, the same for every rect; -1 until asked.
    static inline std::atomic<int32_t> s_LayoutValuesFirst {-1};
    static inline std::atomic<int32_t> s_LayoutValuesLast {-1};
};
RADIR_MANAGED_TYPE(RectTransform);
} // namespace RadirEngine
