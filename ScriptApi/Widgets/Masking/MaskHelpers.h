#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"

#include <cstdint>

namespace RadirEngine
{
struct Component;
struct Transform;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct ClippedGraphic;
struct RectClipMask;

// The searches and notifications of both kinds of mask; every list is borrowed from the pools.
struct MaskHelpers : managed::Object
{
    // Tells the stencil-maskable components below the mask's object (not on it) to recalculate.
    static void NotifyStencilStateChanged(Component* mask);
    // Tells the rect clip targets at and below the mask's object to find their rect mask again.
    static void Notify2DMaskStateChanged(Component* mask);
    // The nearest canvas at or above start that sorts on its own, else the outermost one.
    static Transform* FindRootSortOverrideCanvas(Transform* start);
    // Active masks with an active graphic strictly above transform, up to and including
    // stopAfter: one per level.
    static int32_t GetStencilDepth(Transform* transform, Transform* stopAfter);
    // The nearest rect clip mask that is active and enabled, or none.
    static RectClipMask* GetRectMaskForClippable(ClippedGraphic* target);
    // The active, enabled rect clip masks at and above the mask's object, nearest first.
    static void GetRectMasksForClip(RectClipMask* mask, managed::List<RectClipMask*>* masks);
};
RADIR_MANAGED_TYPE(MaskHelpers);
} // namespace RadirEngine::UI
