#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"

class RenderTexture;

// A camera's registered image effects: the script components with "OnRenderImage" on its game
// object, in two lists (effects that run on the opaque image, and the final chain), each in the
// order of the components on the game object. Components register while enabled. The render
// loop runs each list as a chain: every effect reads the previous result and writes the next,
// through temporary textures from the pool that live for one camera render.
//
// Threads: main thread.
class ImageFilters
{
public:
    ImageFilters();

    void AddImageFilter(const ImageFilter& filter);
    // Removes every filter of that behaviour with that callback, from both lists.
    void RemoveImageFilter(const ImageFilter& filter);

    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_FinalFilters.empty(); }
    const dynamic_array<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const dynamic_array<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

    // Takes the camera's intermediate textures (the first with depth) when there are filters or
    // `force` is set; logs once and does nothing without render textures of any size.
    void Prepare(bool force, bool hdr, int antiAliasing);
    RenderTexture* GetFirstTexture() const { return m_FirstTexture; }
    RenderTexture* GetSecondTexture() const { return m_SecondTexture; }
    RenderTexture* GetLastDestination() const { return m_LastDestination; }
    // The texture the camera's final chain reads.
    RenderTexture* GetCameraTarget(bool forcesIntermediate, bool rendersDirectly) const;
    // Runs the opaque or the final chain into `destination` (null = back buffer). The final stage
    // returns the intermediate textures to the pool.
    void DoRender(RenderTexture* destination, bool forcesIntermediate, bool opaqueStage, bool rendersDirectly, bool hdr);
    // Returns the intermediate textures to the pool (a render that ended early).
    void ReleaseTextures();

    static RenderTexture* GetTempTexture(bool withDepth, bool hdr, int antiAliasing);

private:
    // Returns `texture` to the pool and forgets it as first or second texture.
    void ReleaseTexture(RenderTexture* texture);
    // A new LDR scratch texture in place of `scratch`.
    RenderTexture* SwitchToLDRTexture(RenderTexture* scratch);

    dynamic_array<ImageFilter> m_OpaqueFilters;
    dynamic_array<ImageFilter> m_FinalFilters;
    RenderTexture* m_FirstTexture = nullptr;
    RenderTexture* m_SecondTexture = nullptr;
    RenderTexture* m_LastDestination = nullptr;
};
