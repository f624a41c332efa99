#pragma once

#include "ScriptApi/Widgets/Pools/IndexedList.h"

namespace RadirEngine::UI
{
// A component that clips its children to a rectangle once a frame, after layout.
struct Clipper : managed::Object
{
    void PerformClipping();
};
RADIR_MANAGED_TYPE(Clipper);

// The enabled clippers; the canvas update lets each clip once, in registration order.
struct ClipperSet : managed::Object
{
    IndexedList<Clipper*>* clippers;

    static inline ClipperSet* s_Instance = nullptr;

    void Construct() { clippers = IndexedList<Clipper*>::New(); }
    static ClipperSet* GetInstance();

    // Nothing for none; a present clipper stays once.
    static void Register(Clipper* clipper);
    static void Unregister(Clipper* clipper);
    static void Cull();
};
RADIR_MANAGED_TYPE(ClipperSet);
} // namespace RadirEngine::UI
