#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <map>
#include <string_view>

// What the content was built with (global manager slot 10): the scenes in build order, the
// features compiled in, the building engine's version, the layout hashes that asset bundles are
// checked against and the graphics APIs the host tries. Loaded once, never changed; main thread.
class BuildSettings : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(BuildSettings, GlobalGameManager, 141)

public:
    static constexpr int kReservedFlagCount = 7;
    static constexpr const char* kDefaultVersion = "1.6.0";

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);
    ~BuildSettings() override;

    // Rebuilds the level names and the content version number.
    void OnAfterLoad(AwakeFromLoadMode mode) override;

    // "level<index>", empty for an index outside the scene list.
    CoreString GetLevelName(int index) const;
    // The scene path of a build index, empty for an index outside the scene list.
    CoreString GetScenePathAt(int index) const;
    // The first scene whose name ("main") or path below its first folder ("scenes/Main") matches,
    // ignoring ASCII case; -1 when none does.
    int GetSceneIndex(std::string_view name) const;
    // All zero when the key is not stored.
    Hash128 GetRuntimeClassHash(int classID) const;
    Hash128 GetScriptHash(const Hash128& key) const;
    uint32_t GetContentVersionNumber() const { return m_ContentVersionNumber; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

    dynamic_array<CoreString> scenes = dynamic_array<CoreString>(kMemManager); // index = build index
    dynamic_array<CoreString> preloadedPlugins = dynamic_array<CoreString>(kMemManager);
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true; // the player loop dispatches mouse events only when set
    bool hasClusterRendering = false;
    CoreString m_Version {kDefaultVersion};
    // Per native class id and per script class hash, the hash of the serialized layout; both
    // kept sorted by key (hash keys by their first, then their second 64-bit word, unsigned).
    std::map<int32_t, Hash128> runtimeClassHashes;
    std::map<Hash128, Hash128> scriptHashes;
    dynamic_array<int32_t> m_GraphicsAPIs = dynamic_array<int32_t>(kMemManager); // in the order the host tries them

private:
    // Bytes the stored layout keeps in place; nothing reads them.
    bool m_ReservedFlags[kReservedFlagCount] = {};
    // Stored with the content but never used, so that no log or report can leak it.
    CoreString m_AuthToken;
    dynamic_array<CoreString> m_LevelNames = dynamic_array<CoreString>(kMemManager);
    uint32_t m_ContentVersionNumber;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();
