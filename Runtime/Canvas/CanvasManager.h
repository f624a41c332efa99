#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class Camera;
namespace Radir
{
class Material;
}

namespace UI
{
class Canvas;
class CanvasRenderer;

// The canvases sorted against each other (the sorting roots: root canvases and nested canvases
// that override sorting) and, per canvas, the renderers whose changes wait to be written into
// that canvas's entries. Overlay canvases are kept in drawing order. One for the process, alive
// from the canvas class's initialisation to its clean-up.
//
// Threads: main thread only; no lock.
class CanvasManager
{
public:
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void SortCanvases();
    // Index in the list, or the list length when absent.
    int GetRenderOrder(const Canvas* canvas) const;
    bool Contains(const Canvas* canvas) const;
    const std::vector<Canvas*>& GetCanvases() const { return m_Canvases; }
    void MarkAllForListRebuild();

    void AddDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
    void RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer* renderer);
    void DropDirtyRenderers(Canvas* canvas);
    void FlushDirtyRenderers(Canvas* canvas);
    size_t GetDirtyRendererSetCount() const { return m_DirtyRenderers.size(); }

    // The frame's operations, in the order the player loop calls them.
    void FitRootCanvases();
    void PlaceCameraCanvases();
    void WillRenderCanvases();
    void EmitWorldCanvases();
    void EmitCameraCanvases();
    void EmitCanvasesForCamera(Camera& camera);
    void DrawOverlayCanvases(int displayIndex);

private:
    std::vector<Canvas*> m_Canvases;
    // Per canvas, its dirty renderers in arrival order, repeats allowed until the list fills its
    // storage (then it is sorted and the repeats dropped): a renderer marked on every frame costs
    // no allocation once the lists have grown.
    std::map<Canvas*, std::vector<CanvasRenderer*>> m_DirtyRenderers;
};

// Null outside the canvas class's life.
CanvasManager* GetCanvasManagerPtr();
CanvasManager& GetCanvasManager();
// Creates the manager, fills the player loop's six canvas hooks and joins the script-requested
// camera renders; the clean-up undoes it.
void InitializeCanvasManager();
void CleanupCanvasManager();

// Whether a before b in the manager's list: same root render modes only; farther camera
// canvases first, lower overlay orders first. Not a strict weak order across modes: sorting
// uses SortingRootKey.
bool CompareSortingRoots(Canvas* a, Canvas* b);
// The total order the list is sorted by: the mode group (overlay, camera, world), then the
// overlay order or the camera distance (farther first), then the position in the list.
struct SortingRootKey
{
    int32_t group;
    float value;
    uint32_t position;
    bool operator<(const SortingRootKey& other) const
    {
        if (group != other.group)
            return group < other.group;
        if (value != other.value)
            return value < other.value;
        return position < other.position;
    }
};
SortingRootKey MakeSortingRootKey(Canvas& canvas, uint32_t position);

// Calls ResetBatches on every loaded canvas.
void ResetAllCanvasBatches();
// The material of UI elements without one, on "UI/Default" (the error shader when missing),
// made on first use and kept for the rest of the run.
Radir::Material* GetDefaultCanvasMaterial();
// The global shader value UI shaders read, set to 8 while overlays draw and 4 while canvases go
// to cameras.
float GetGUIZTestMode();
} // namespace UI
