#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Physics/Ray.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"

#include <cstdint>

namespace RadirEngine
{
struct Canvas;
}

namespace RadirEngine::UI
{
struct Graphic;

// Which physics objects in front of a canvas can block its UI hits.
enum class BlockingObjects : int32_t
{
    None = 0,
    TwoD = 1,
    ThreeD = 2,
    All = 3,
};
RADIR_MANAGED_TYPE(BlockingObjects);

// Lets pointers hit the graphics of the canvas on its object: one hit record per graphic under the
// pointer, deepest first, unless it faces away or a physics object is at least as near.
struct GraphicRaycaster : RaycasterBase
{
    static constexpr int32_t kOverlay = 0;
    static constexpr int32_t kCameraSpace = 1;

    bool m_IgnoreReversedGraphics;
    BlockingObjects m_BlockingObjects;
    int32_t m_BlockingMask;
    Canvas* m_Canvas;
    managed::List<Graphic*>* m_RaycastResults;

    // Scratch list of RaycastGraphics, empty between raycasts.
    static inline managed::List<Graphic*>* s_SortedGraphics = nullptr;

    void Construct();

    int32_t get_sortOrderPriority();
    int32_t get_renderOrderPriority();
    bool get_ignoreReversedGraphics() { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjects get_blockingObjects() { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }
    Camera* GetEventCamera();
    void Raycast(PointerEventRecord* pointer, managed::List<RaycastHitRecord>* results);
    static void RaycastGraphics(
        Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, managed::List<Graphic*>* results);

private:
    Canvas* GetCanvas();
    // The distance of the nearest blocking physics object along the ray, or the largest float.
    float BlockingDistance(Camera* eventCamera, const Ray& ray);
};
RADIR_MANAGED_TYPE(GraphicRaycaster);
} // namespace RadirEngine::UI
