#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class Texture2D;

// An on-screen view of one GI texture of a selected renderer's system, drawn after a camera's
// render loop. One instance, made at start-up; nothing in the engine selects a renderer or turns
// on cycling, so the view draws nothing unless a tool does.
//
// Main thread.
class GIDebugView
{
public:
    GIDebugView() = default;
    ~GIDebugView();
    GIDebugView(const GIDebugView&) = delete;
    GIDebugView& operator=(const GIDebugView&) = delete;

    // Called by camera rendering after the render loop.
    static void Draw(GIDebugView& view);
    // Moves the selection `step` renderers along the scene mapping's renderer entries.
    static void Advance(GIDebugView& view, int32_t step);
    // Rebuilds the debug texture when its content may have changed.
    static void RefreshTexture(GIDebugView& view);

    InstanceID GetSelectedObject() const { return m_SelectedObject; }
    const Hash128& GetSystemHash() const { return m_SystemHash; }
    int32_t GetTextureType() const { return m_TextureType; }
    void SetTextureType(int32_t type) { m_TextureType = type; }
    Texture2D* GetTexture() const { return m_Texture; }
    int32_t GetCurrentIndex() const { return m_CurrentIndex; }
    void SetCycling(bool cycle, bool paused)
    {
        m_Cycle = cycle;
        m_Paused = paused;
    }
    double GetNextSwitchTime() const { return m_NextSwitchTime; }

private:
    InstanceID m_SelectedObject = 0;
    int32_t m_TextureType = 3;
    Hash128 m_SystemHash;
    Hash128 m_ContentHash;
    Texture2D* m_Texture = nullptr;
    int32_t m_FilterMode = 0;
    bool m_Cycle = false;
    bool m_Paused = false;
    int32_t m_CurrentIndex = 0;
    float m_CycleInterval = 2.0f;
    double m_NextSwitchTime = 0.0;
};

bool HasGIDebugView();
GIDebugView& GetGIDebugView();
