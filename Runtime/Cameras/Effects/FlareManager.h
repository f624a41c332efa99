#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>
#include <map>

class Camera;

// A lens flare description: an atlas texture in one of six layouts and the quads placed along
// the line from the light through the screen centre.
struct FlareElement
{
    int32_t imageIndex = 0;
    float position = 0.0f; // 0 at the light, 1 at the screen centre
    float size = 0.0f;
    ColorRGBAf color;
    bool useLightColor = false;
    bool rotate = false;
    bool zoom = false;
    bool fade = false;
};

struct FlareDescription
{
    int32_t texture = 0; // instance id of a Texture
    int32_t textureLayout = 0; // 0..5
    bool useFog = false;
    dynamic_array<FlareElement> elements {kMemRenderer};
};

// One flaring light. The drawing does not read the layer mask.
struct FlareEntry
{
    ColorRGBAf color {0.0f, 0.0f, 0.0f, 0.0f};
    Vector3f position; // world position, or the forward axis of an infinite (directional) flare
    int32_t flare = 0; // instance id of the description
    int32_t layerMask = -1;
    int32_t ignoreLayers = -1;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool infinite = false;
    bool used = true;
};

// The lens flares of lights, for every camera with an enabled FlareLayer: per camera and entry a
// brightness that fades towards 1 while the light is in view and towards 0 otherwise (at half
// the speed), updated in visibility jobs of 10 entries; the quads written by geometry jobs of up
// to 64 elements and drawn with "Hidden/Internal-Flare", one draw per run of equal textures.
//
// No description class is registered, so in the player a light's flare never resolves and no
// entry is added; descriptions resolve through the installed resolver (none by default).
//
// Threads: main thread; visibility jobs write only their own entries' brightness of the current
// camera, and the main thread waits for them.
class FlareManager
{
public:
    static constexpr int kEntriesPerVisibilityJob = 10;
    static constexpr int kElementsPerGeometryJob = 64;

    // The first unused slot (or a new one); its brightness is 0 in every camera, so it fades in.
    int AddFlare();
    void UpdateFlare(int index, int32_t flare, const Vector3f& position, bool infinite, const ColorRGBAf& color,
        int32_t layerMask, int32_t ignoreLayers, float brightness, float fadeSpeed);
    void DeleteFlare(int index);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // Visibility, fading and drawing for the render manager's current camera.
    void RenderFlares();
    // Fading of the current camera's brightnesses by the frame's delta time (or the given one).
    void UpdateVisibility();
    void UpdateVisibility(float deltaTime);

    const dynamic_array<FlareEntry>& GetEntries() const { return m_Entries; }
    // A camera's brightness of an entry; -1 for a camera without a FlareLayer.
    float GetBrightness(const Camera& camera, int index) const;

    using DescriptionResolver = const FlareDescription* (*)(int32_t instanceID);
    static void SetDescriptionResolver(DescriptionResolver resolver);
    // The description of an instance id through the resolver; null for 0 or without one.
    static const FlareDescription* ResolveDescription(int32_t instanceID);

private:
    std::map<const Camera*, dynamic_array<float>> m_Cameras;
    dynamic_array<FlareEntry> m_Entries {kMemRenderer};
};

FlareManager& GetFlareManager();
void DestroyFlareManager();

// The atlas cell (umin, umax, vmin, vmax) of image `index` in a layout, inset by half a texel.
void GetFlareAtlasCell(int layout, int index, float halfTexelX, float halfTexelY, float cell[4]);
