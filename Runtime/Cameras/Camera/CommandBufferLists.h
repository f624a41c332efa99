#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class RenderingCommandBuffer;
struct ShaderPassContext;

// Where a camera runs its command buffers (the index of its list).
enum CameraCommandEvent : int
{
    kCameraEventBeforeDepthTexture = 0,
    kCameraEventAfterDepthTexture = 1,
    kCameraEventBeforeDepthNormalsTexture = 2,
    kCameraEventAfterDepthNormalsTexture = 3,
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeImageEffectsOpaque = 12,
    kCameraEventAfterImageEffectsOpaque = 13,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardAlpha = 16,
    kCameraEventAfterForwardAlpha = 17,
    kCameraEventBeforeImageEffects = 18,
    kCameraEventAfterImageEffects = 19,
    kCameraEventAfterEverything = 20,
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22,
    kCameraEventCount = 23,
};

// Where a light runs its command buffers.
enum LightCommandEvent : int
{
    kLightEventBeforeShadowMap = 0,
    kLightEventAfterShadowMap = 1,
    kLightEventBeforeScreenspaceMask = 2,
    kLightEventAfterScreenspaceMask = 3,
    kLightEventCount = 4,
};

// One list of command buffers per event (a camera has 23, a light's shared data 4). Each entry
// holds a reference; copying makes a new buffer for every entry, so a copy never shares a
// buffer with its source. The buffers are the render loops': the lists reach them through
// RenderLoopHooks. Main thread.
class CommandBufferLists
{
public:
    explicit CommandBufferLists(int eventCount);
    CommandBufferLists(const CommandBufferLists& source);
    CommandBufferLists& operator=(const CommandBufferLists&) = delete;
    ~CommandBufferLists();

    // Replaces every list with copies of the source's buffers.
    void CopyFrom(const CommandBufferLists& source);

    int GetEventCount() const { return m_EventCount; }
    // Null for an event outside the lists.
    const dynamic_array<RenderingCommandBuffer*>* GetList(int event) const;
    int GetBufferCount(int event) const;
    int GetTotalBufferCount() const;

    // Appends a reference to `buffer` at the end of the event's list; false for a bad event or
    // without the render loops' hooks.
    bool Add(int event, RenderingCommandBuffer& buffer);
    // Drops every entry of `buffer` from the event's list.
    void Remove(int event, const RenderingCommandBuffer& buffer);
    // Drops `buffer` from every event.
    void RemoveFromAll(const RenderingCommandBuffer& buffer);
    void ClearEvent(int event);
    void ReleaseAll();

    // Executes the event's buffers in list order.
    void Execute(int event, ShaderPassContext& globals) const;
    // Returns the temporary textures of every buffer to the pool.
    void ReleaseTemporaryRTs() const;

private:
    static constexpr int kMaxEvents = 23;
    int m_EventCount;
    dynamic_array<RenderingCommandBuffer*> m_Lists[kMaxEvents];
};
