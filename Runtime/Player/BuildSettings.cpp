/*
 * Loads the description of the build and answers lookups on it. Transfer moves the stored fields
 * in a fixed order; OnAfterLoad then derives the level names and the numeric version from them,
 * and the getters return those without recomputing. A failed lookup yields an empty string, -1 or
 * a zero hash instead of an error.
 */
#include "Runtime/Player/BuildSettings.h"

#include "Runtime/CoreServices/Strings/VersionNumber.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/SceneLocation.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstdio>

RADIR_IMPLEMENT_OBJECT_CLASS(BuildSettings)
RADIR_IMPLEMENT_RUN_TRANSFER(BuildSettings)

namespace
{
// Entry i is the stored name of m_ReservedFlags[i], so the two arrays must keep the same order.
constexpr const char* kReservedFlagNames[BuildSettings::kReservedFlagCount]
    = {"m_Reserved0", "m_Reserved1", "m_Reserved2", "m_Reserved3", "m_Reserved4", "m_Reserved5", "m_Reserved6"};

// A missing key and a stored zero hash look the same to the caller.
template<class Key> Hash128 FindHash(const std::map<Key, Hash128>& hashes, const Key& key)
{
    const auto found = hashes.find(key);
    return found != hashes.end() ? found->second : Hash128 {};
}
} // namespace

// The number starts from the same default text as m_Version, so the two agree before anything is
// loaded.
BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_ContentVersionNumber(VersionStringToNumber(kDefaultVersion))
{
}

BuildSettings::~BuildSettings() = default;

void BuildSettings::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // Sized from the scene list, so a name shares its scene's build index: scenes[2] goes with
    // "level2".
    m_LevelNames.resize_initialized(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "level%d", int(i));
        m_LevelNames[i] = name;
    }
    // Derived again because loading may have replaced the version text the constructor's number
    // came from.
    m_ContentVersionNumber = VersionStringToNumber(std::string_view(m_Version.c_str(), m_Version.size()));
}

CoreString BuildSettings::GetLevelName(int index) const
{
    // The bound is the derived list, which OnAfterLoad fills; until that has run, every index
    // gives an empty string.
    if (index < 0 || size_t(index) >= m_LevelNames.size())
        return CoreString();
    return m_LevelNames[index];
}

CoreString BuildSettings::GetScenePathAt(int index) const
{
    if (index < 0 || size_t(index) >= scenes.size())
        return CoreString();
    return scenes[index];
}

int BuildSettings::GetSceneIndex(std::string_view name) const
{
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        if (SceneNameMatchesPath(name, scenes[i]))
            return int(i);
    }
    return -1;
}

Hash128 BuildSettings::GetRuntimeClassHash(int classID) const
{
    // The template deduces Key from both arguments, so the id is converted to the map's exact key
    // type.
    return FindHash(runtimeClassHashes, int32_t(classID));
}

Hash128 BuildSettings::GetScriptHash(const Hash128& key) const
{
    return FindHash(scriptHashes, key);
}

template<class TransferFunction> void BuildSettings::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout. Moving, adding or dropping one would change
    // where every later field is placed in a sequential stream.
    Super::Transfer(transfer);
    transfer.Transfer(scenes, "scenes");
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");
    // Fourteen single bytes, the reserved ones in their fixed places.
    for (int i = 0; i < 6; ++i)
        transfer.Transfer(m_ReservedFlags[i], kReservedFlagNames[i]);
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    // The seventh reserved byte sits between the shadow and batching flags, which is why the loop
    // above stops at six.
    transfer.Transfer(m_ReservedFlags[6], kReservedFlagNames[6]);
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasClusterRendering, "hasClusterRendering");
    // Single bytes need not end on a boundary, so the stream is aligned before the version string.
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Align();
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
    transfer.Transfer(scriptHashes, "scriptHashes");
    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
}

BuildSettings& GetBuildSettings()
{
    // Dereferences the slot without a check, so the settings must already be registered. Code that
    // can run earlier uses GetBuildSettingsPtr and tests for null.
    return *static_cast<BuildSettings*>(GetGameManager(kBuildSettingsSlot));
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetGameManagerPtr(kBuildSettingsSlot));
}
