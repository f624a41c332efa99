#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/Device/GISettings.h"
#include "Runtime/ObjectModel/LevelGameManager.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"

#include <cstdint>
#include <optional>
#include <utility>

class AwakeFromLoadQueue;
class LightProbes;
class Texture2D;

// One baked lightmap: the light and its directional companion.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

// The run of lightmaps one loaded scene contributed (not stored).
struct LightmapSceneRange
{
    int32_t sceneHandle = 0;
    int32_t firstIndex = 0;
    int32_t count = 0;
};

// How indices at or above `firstIndex` move when a scene's entries leave a table.
struct LightmapIndexShift
{
    int32_t firstIndex = 0;
    int32_t delta = 0;
};

// A scene's baked lightmaps, light probes, directionality mode, GI settings and GI scene mapping
// (level manager slot 25). Additively loaded scenes merge into the active instance and leave it
// again on unload, renumbering the renderers that point into the tables. Main thread only; render
// jobs read the texture-id tables while no scene changes.
class LightmapSettings : public LevelGameManager
{
    RADIR_OBJECT_CLASS(LightmapSettings, LevelGameManager, 157)

public:
    static constexpr int kClassVersion = 6;
    // 0xFFFE and 0xFFFF are reserved indices, so a table holds at most 65533 lightmaps.
    static constexpr int kMaxLightmaps = 65533;

    struct TexturePair
    {
        int32_t lightmap = 0;
        int32_t indirect = 0;
    };
    struct TextureTriple
    {
        int32_t ids[3] = {0, 0, 0};
    };

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

    void RebuildLightmapTextureIDs();
    void SetRealtimeLightmapTextureIDs(const dynamic_array<TextureTriple>& triples);
    // Fallback ids (0) for an index outside the tables.
    TexturePair GetLightmapTextures(int index) const;
    TextureTriple GetRealtimeLightmapTextures(int index) const;

    EnlightenSceneMapping& GetEnlightenSceneMapping() { return m_EnlightenSceneMapping; }
    const EnlightenSceneMapping& GetEnlightenSceneMapping() const { return m_EnlightenSceneMapping; }
    LightProbes* GetLightProbes() const;
    void SetLightProbes(LightProbes* probes);
    bool HasLightProbes() const;
    bool HasLightProbeTetrahedra() const;
    void InterpolateLightProbe(const Vector3f& position, int& hint, SphericalHarmonicsL2& out) const;
    void GetLightProbeCoefficients(int probe, SphericalHarmonicsL2& out) const;

    Vector4f GetLightmapDecodeValues() const;
    static Vector4f GetRealtimeLightmapDecodeValues();

    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    const dynamic_array<LightmapSceneRange>& GetLightmapSceneRanges() const { return m_LightmapSceneRanges; }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    const GISettings& GetGISettings() const { return m_GISettings; }
    GISettings& GetGISettings() { return m_GISettings; }
    int GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    void SetRuntimeCPUUsage(int usage) { m_RuntimeCPUUsage = usage; }

    // Appends a scene's lightmaps, refused (with an error) past kMaxLightmaps.
    bool AppendLightmaps(int sceneHandle, const dynamic_array<LightmapData>& lightmaps);
    // Removes a scene's lightmaps; the shift for the renderers after them, none when they were
    // the last ones or the scene had none.
    std::optional<LightmapIndexShift> RemoveLightmaps(int sceneHandle);
    void ResetLightmapSceneRanges(int sceneHandle);
    void MergeAdditiveScene(int sceneHandle, AwakeFromLoadQueue& loaded);
    // The first loaded object that is lightmap settings (not this one), or null.
    LightmapSettings* FindLoadedLightmapSettings(AwakeFromLoadQueue& loaded) const;

    // The scene callbacks, registered with the class.
    static void OnLightmapSceneLoaded(int sceneHandle, AwakeFromLoadQueue& queue, int loadMode);
    static void OnLightmapSceneUnloaded(int sceneHandle);

private:
    dynamic_array<TexturePair> m_LightmapTextures {kMemRenderer};
    dynamic_array<TextureTriple> m_RealtimeLightmapTextures {kMemRenderer};
    EnlightenSceneMapping m_EnlightenSceneMapping;
    PPtr<LightProbes> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps {kMemRenderer};
    dynamic_array<LightmapSceneRange> m_LightmapSceneRanges {kMemRenderer};
    int32_t m_LightmapsMode = 1;
    GISettings m_GISettings;
    int32_t m_RuntimeCPUUsage = 25;
};

// The active scene's settings; null when it has none.
LightmapSettings* GetLightmapSettingsIfPresent();
LightmapSettings& GetLightmapSettings();
// The current scene's light probes, or null.
LightProbes* GetSceneLightProbes();

// The renderer side of scene merges: loaded renderers' indices move past the active tables
// (0xFFFE and above stay) through a function of the renderer components, a library above the
// cameras that installs it (RegisterMeshRendering; without it no loaded index moves), and after an
// unload every renderer of the renderer scene follows the shifts.
using LoadedRendererLightmapShiftFunction = void (*)(AwakeFromLoadQueue& loaded, int lightmapShift, int atlasShift);
void SetLoadedRendererLightmapShiftFunction(LoadedRendererLightmapShiftFunction function);
void RenumberSceneRendererLightmapIndices(
    const std::optional<LightmapIndexShift>& lightmapShift, const std::optional<LightmapIndexShift>& atlasShift);

// 0xFFFE and above never move; other indices at or above the shift's first index move by its
// delta.
uint16_t ShiftLightmapIndex(uint16_t index, const LightmapIndexShift& shift);
