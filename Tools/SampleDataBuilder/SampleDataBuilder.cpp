#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Constants/ValueConstant.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Audio/AudioManager.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"
#include "Tools/SampleDataBuilder/SampleAnimatorController.h"
#include "Tools/SampleDataBuilder/SampleMeshQuad.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"

#include "Game/Flow/BootSequence.h"
#include "Game/Flow/Panels/AnimatedPanel.h"
#include "Game/Flow/SceneNames.h"
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/IMGUI/IMGUIBindingCalls.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/LevelGameManager.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/ObjectModel/TextAsset.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Texturing/Texture2D.h"
#include "ScriptApi/Widgets/WidgetsNames.h"
#include "ScriptApi/Widgets/WidgetsRegistration.h"
#include "Tools/MetadataWriter/ScriptingMetadataExport.h"
#include "Tools/SampleDataBuilder/SampleDataArchive.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/SampleGUISkin.h"
#include "Tools/SampleDataBuilder/SampleGoalIntroScene.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"
#include "Tools/SampleDataBuilder/SampleLevelGeometry.h"
#include "Tools/SampleDataBuilder/SampleLevelScene.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleReviewPromptScene.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleSettingsScene.h"
#include "Tools/SampleDataBuilder/SampleScripts/SampleScripts.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr const char* kSerializedFiles[] = {
    kSampleGlobalManagersFile,
    kSampleGlobalManagersAssetsFile,
    kSampleLevelFile,
    kSampleSharedAssetsFile,
    kSampleResourcesFile,
};
} // namespace

std::vector<std::string> SampleGameSceneNames()
{
    std::vector<std::string> names {Game::kMenuSceneName, Game::kWorldSelectSceneName, Game::kLevelListSceneName};
    for (std::span<const SampleLevel> world : GetSampleCatalogWorlds())
        for (const SampleLevel& level : world)
            names.emplace_back(level.sceneName);
    names.emplace_back(Game::kResultsSceneName);
    names.emplace_back(Game::kGoalIntroSceneName);
    names.emplace_back(Game::kInterstitialSceneName);
    names.emplace_back(Game::kSettingsSceneName);
    names.emplace_back(Game::kCreditsSceneName);
    names.emplace_back(Game::kTutorialSceneName);
    return names;
}

namespace
{
// The files of the game's scenes: "level%d" and "sharedassets%d.assets" by build index. Plain
// strings: a test process that takes its data from the cache calls this and must leave the
// engine's memory manager untouched, or its children inherit it.
std::vector<std::string> GameSceneFiles()
{
    std::vector<std::string> files;
    for (size_t i = 1; i <= SampleGameSceneNames().size(); ++i)
    {
        files.push_back("level" + std::to_string(i));
        files.push_back("sharedassets" + std::to_string(i) + ".assets");
    }
    return files;
}

void ReportError(const std::string& message)
{
    RADIR_LOG_ERROR(("Sample data: " + message).c_str());
}

// The concrete class registered under the slot's name, -1 when this build has none.
int GlobalManagerClassID(int slot)
{
    const int classID = Object::ClassIDOf(GetGameManagerSlotClassName(slot));
    const ClassRegistryEntry* info = Object::GetClassInfo(classID);
    return info != nullptr && !info->isAbstract ? classID : -1;
}

bool IsOmitted(int slot, const SampleDataOptions& options)
{
    return options.omitManager != nullptr && std::strcmp(options.omitManager, GetGameManagerSlotClassName(slot)) == 0;
}

bool NamesWrittenManager(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return true;
    for (int slot = 0; slot < kLevelManagerSlotBegin; ++slot)
    {
        if (GlobalManagerClassID(slot) != -1 && std::strcmp(name, GetGameManagerSlotClassName(slot)) == 0)
            return true;
    }
    return false;
}

// What the sample game is, beyond each manager's defaults.
void ConfigureManager(Object& manager, const SampleDataOptions& options, const SampleDefaultShaders& shaders)
{
    if (BuildSettings* settings = Object::DynamicCast<BuildSettings>(&manager))
    {
        settings->scenes.clear();
        if (!options.emptySceneList)
        {
            settings->scenes.push_back(CoreString(options.gameStart ? kSampleBootScenePath : kSampleScenePath));
            for (const std::string& name : SampleGameSceneNames())
                settings->scenes.push_back(CoreString(("Assets/Scenes/" + name + ".radir").c_str()));
        }
        // Metal first, as a device build lists them; the host takes the first it can create.
        settings->m_GraphicsAPIs.clear();
        for (int32_t deviceType : {16, 11, 8})
            settings->m_GraphicsAPIs.push_back(deviceType);
    }
    else if (PlayerSettings* settings = Object::DynamicCast<PlayerSettings>(&manager))
    {
        settings->companyName = "Radir Samples";
        settings->productName = "Sample";
        if (options.landscape)
            settings->defaultScreenOrientation = 3;
        settings->m_ActiveColorSpace = options.colorSpace;
    }
    // The game's surface tags, layers and sorting layers.
    else if (TagManager* tags = Object::DynamicCast<TagManager>(&manager))
    {
        int tag = TagManager::kFirstProjectTag;
        for (const char* name : {kSampleMode1Tag, kSampleMode2Tag, kSampleSharedTag})
            tags->RegisterDefaultTag(tag++, name);
        int layer = kSampleRunnerLayer;
        for (const char* name : kSampleLayerNames)
            tags->RegisterDefaultLayer(layer++, name);
        dynamic_array<SortingLayerEntry> sorting(kMemResource);
        for (const SampleSortingLayer& entry : kSampleSortingLayers)
            sorting.push_back(SortingLayerEntry {CoreString(entry.name), entry.uniqueID});
        tags->SetSortingLayers(sorting);
    }
    else if (MonoManager* mono = Object::DynamicCast<MonoManager>(&manager))
        mono->SetAssemblyNames(
            {kEngineScriptImageName, RadirEngine::UI::kWidgetsImageName, kSampleScriptsImageName, kGameImageName});
    // The mix runs at the clips' rate, so the sample scene's sine reaches the output unresampled.
    else if (AudioManager* audio = Object::DynamicCast<AudioManager>(&manager))
        audio->SetSampleRate(kSampleSoundBankRate);
    // The built-in shaders are found by the names their texts declare.
    else if (ScriptMapper* mapper = Object::DynamicCast<ScriptMapper>(&manager))
    {
        for (Shader* shader : {shaders.error, shaders.clear, shaders.sprite, shaders.ui})
            if (shader != nullptr)
                mapper->GetShaders().Add(PPtr<Shader>(shader), CoreString(shader->GetName()));
        for (Shader* shader : shaders.utility)
            if (shader != nullptr)
                mapper->GetShaders().Add(PPtr<Shader>(shader), CoreString(shader->GetName()));
    }
}

bool WriteFile(const char* name, const std::vector<WriteObjectEntry>& entries)
{
    return GetPersistentManager()->WriteFile(name, entries.data(), int(entries.size()));
}

// Every global manager this build has a class for, at path id slot + 1. Written last, once the
// build settings know the scripts the other files store.
bool CreateGlobalManagers(SampleDataSession& session, const SampleDataOptions& options,
    const SampleDefaultShaders& shaders, std::vector<WriteObjectEntry>& entries)
{
    for (int slot = 0; slot < kLevelManagerSlotBegin; ++slot)
    {
        const int classID = GlobalManagerClassID(slot);
        if (classID == -1 || IsOmitted(slot, options))
            continue;
        Object* manager = session.Create(classID);
        if (manager == nullptr)
            return false;
        ConfigureManager(*manager, options, shaders);
        entries.push_back({manager, slot + 1});
    }
    return true;
}

// The hash each stored script's type record carries, as a bundle built with these scripts must
// match: the tree the writer stores for the behaviour (its fields and its script's).
void AddScriptHashes(const std::vector<WriteObjectEntry>& globalManagers, const std::vector<WriteObjectEntry>& stored)
{
    BuildSettings* settings = nullptr;
    for (const WriteObjectEntry& entry : globalManagers)
        settings = settings != nullptr ? settings : Object::DynamicCast<BuildSettings>(entry.object);
    if (settings == nullptr)
        return;
    for (const WriteObjectEntry& entry : stored)
    {
        auto* behaviour = Object::DynamicCast<MonoBehaviour>(entry.object);
        const MonoScript* script = behaviour != nullptr
            ? Object::DynamicCast<MonoScript>(Object::IDToPointer(behaviour->GetScript().GetInstanceID()))
            : nullptr;
        TypeTree tree(kMemTypeTree);
        if (script != nullptr && GenerateTypeTree(*behaviour, tree, 0))
            settings->scriptHashes[ComputeScriptTypeID(*script)] = HashTypeTree(tree.Root());
    }
}

// An assets file: its PreloadData at path id 1 listing one text asset at path id 2 and, when
// asked, the test-pattern texture at path id 3 with its sprite at path id 4 (returned in
// `sprite`), the sprite's clip at path id 5 and its controller at path id 6 (neither preloaded),
// the mesh quad at path ids 7 to 11, and the sway clip and its controller (returned in `sway`) at
// path ids 12 and 13.
bool WriteAssetsFile(SampleDataSession& session, const char* name, const char* assetName, const char* text,
    bool withTexture, Sprite** sprite = nullptr, AnimatorController** sway = nullptr)
{
    TextAsset* asset = session.Create<TextAsset>();
    PreloadData* preload = session.Create<PreloadData>();
    if (asset == nullptr || preload == nullptr)
        return false;
    asset->SetName(assetName);
    asset->SetScriptText(CoreString(text));
    preload->m_Assets.push_back(PPtr<Object>(asset));
    std::vector<WriteObjectEntry> entries {{preload, 1}, {asset, 2}};
    if (withTexture)
    {
        Texture2D* texture = CreateSampleTexture(session);
        if (texture == nullptr)
            return false;
        Sprite* made = CreateSampleSprite(session, *texture);
        if (made == nullptr)
            return false;
        preload->m_Assets.push_back(PPtr<Object>(texture));
        preload->m_Assets.push_back(PPtr<Object>(made));
        entries.push_back({texture, kSampleTexturePathID});
        entries.push_back({made, kSampleSpritePathID});
        AnimationClip* clip = CreateSampleSpriteClip(session, *made);
        if (clip == nullptr)
            return false;
        entries.push_back({clip, kSampleSpriteClipPathID});
        AnimatorController* controller = CreateSampleAnimatorController(session, *clip);
        if (controller == nullptr)
            return false;
        entries.push_back({controller, kSampleAnimatorControllerPathID});
        if (!AddSampleMeshQuad(session, entries))
            return false;
        AnimationClip* swayClip = CreateSampleSwayClip(session, made);
        AnimatorController* swayController = swayClip != nullptr
            ? CreateSampleAnimatorController(session, *swayClip, kSampleSwayControllerName, kSampleSwayStateName)
            : nullptr;
        if (swayController == nullptr)
            return false;
        entries.push_back({swayClip, kSampleSwayClipPathID});
        entries.push_back({swayController, kSampleSwayControllerPathID});
        if (sprite != nullptr)
            *sprite = made;
        if (sway != nullptr)
            *sway = swayController;
    }
    return WriteFile(name, entries);
}

// The scripting runtime over the metadata just written, so that the scene's script component is
// stored with its fields by the engine's own script-field writer. Started only when no runtime
// runs yet, and stopped again.
class SampleScriptingRuntime
{
public:
    SampleScriptingRuntime() = default;
    SampleScriptingRuntime(const SampleScriptingRuntime&) = delete;
    SampleScriptingRuntime& operator=(const SampleScriptingRuntime&) = delete;
    ~SampleScriptingRuntime()
    {
        if (m_Started)
            ShutdownScriptingRuntime();
    }

    // Once the global managers exist: the script-assembly manager loads the assemblies it names.
    void Start(const std::string& managedFolder)
    {
        MonoManager* mono = GetMonoManagerPtr();
        if (mono == nullptr || managed::Runtime::IsStarted())
            return;
        const char* const arguments[] = {"SampleDataBuilder"};
        m_Started = InitScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, arguments);
        if (m_Started)
            mono->OnAfterLoad(kAwakeNewObject);
    }

private:
    bool m_Started = false;
};

bool IsMenuScene(const std::string& name)
{
    return name == Game::kMenuSceneName || name == Game::kWorldSelectSceneName || name == Game::kLevelListSceneName
        || name == Game::kCreditsSceneName || name == Game::kTutorialSceneName;
}

// A menu scene's controller (the sway clip with the menus' triggers), added to its shared assets.
AnimatorController* AddMenuController(SampleDataSession& session, std::vector<WriteObjectEntry>& assets)
{
    AnimationClip* clip = CreateSampleSwayClip(session, nullptr);
    std::vector<SampleAnimatorParameter> triggers;
    for (const char* trigger : kSampleMenuTriggers)
        triggers.push_back({trigger, kTriggerType});
    triggers.push_back({Game::kPanelShownBool, kBoolType});
    AnimatorController* controller = clip != nullptr
        ? CreateSampleAnimatorController(session, *clip, "MenuController", "Idle", triggers)
        : nullptr;
    if (controller == nullptr)
        return nullptr;
    assets.push_back({clip, kSampleSwayClipPathID});
    assets.push_back({controller, kSampleSwayControllerPathID});
    return controller;
}

// A scene file holds the scene's game objects, their components and its level managers; the assets
// they refer to (scripts, shaders and their materials, textures, meshes, clips) belong in the
// level's shared assets, which a reload of the level finds still loaded and does not read again.
bool IsSceneObject(const Object& object)
{
    const int classID = object.GetClassID();
    return Object::IsDerivedFromClassID(classID, kGameObjectClassID)
        || Object::IsDerivedFromClassID(classID, kComponentClassID)
        || Object::IsDerivedFromClassID(classID, LevelGameManager::kClassID);
}

// The scene's assets moved behind the shared assets, in the scene's order (scripts first), each
// listed for preloading.
void MoveSceneAssets(std::vector<WriteObjectEntry>& scene, std::vector<WriteObjectEntry>& assets, PreloadData& preload)
{
    int64_t nextPathID = 1;
    for (const WriteObjectEntry& entry : assets)
        nextPathID = std::max(nextPathID, entry.pathID + 1);
    std::vector<WriteObjectEntry> sceneObjects;
    for (const WriteObjectEntry& entry : scene)
    {
        if (IsSceneObject(*entry.object))
        {
            sceneObjects.push_back(entry);
            continue;
        }
        assets.push_back({entry.object, nextPathID++});
        preload.m_Assets.push_back(PPtr<Object>(entry.object));
    }
    scene = std::move(sceneObjects);
}

bool BuildGameScene(SampleDataSession& session, const std::string& name, Sprite& sprite, Sprite& circle,
    AnimatorController* menuController, const std::vector<SampleSoundBankRange>& tones, const std::string& levels,
    std::vector<WriteObjectEntry>& scene)
{
    if (name == Game::kMenuSceneName)
        return BuildSampleMenuScene(session, *menuController, scene);
    if (name == Game::kWorldSelectSceneName)
        return BuildSampleWorldSelectScene(session, *menuController, scene);
    if (name == Game::kLevelListSceneName)
        return BuildSampleLevelSelectScene(session, sprite, circle, *menuController, scene);
    if (name == Game::kResultsSceneName)
        return BuildSampleResultsScene(session, circle, tones, scene);
    if (name == Game::kGoalIntroSceneName)
        return BuildSampleGoalIntroScene(session, scene);
    if (name == Game::kInterstitialSceneName)
        return BuildSampleReviewPromptScene(session, scene);
    if (name == Game::kSettingsSceneName)
        return BuildSampleSettingsScene(session, scene);
    if (name == Game::kCreditsSceneName)
        return BuildSampleCreditsScene(session, *menuController, scene);
    if (name == Game::kTutorialSceneName)
        return BuildSampleTutorialScene(session, *menuController, scene);
    return BuildSampleLevelScene(session, sprite, circle, tones, name, scene, levels);
}

// The first scene's file from `build`. Its sprite renderers get the default sprite material, as a
// renderer added at run time does.
template<class Build> bool WriteFirstSceneFile(const std::vector<WriteObjectEntry>& globalManagers, const Build& build)
{
    std::vector<WriteObjectEntry> scene;
    SpriteRenderer::SetDefaultMaterialInstanceID(GetPersistentManager()->GetInstanceIDFromPathAndPathID(
        kSampleDefaultResourcesPath, kSampleSpriteMaterialPathID));
    const bool built = build(scene);
    SpriteRenderer::SetDefaultMaterialInstanceID(0);
    if (!built || !WriteFile(kSampleLevelFile, scene))
        return false;
    AddScriptHashes(globalManagers, scene);
    return true;
}

// The boot scene as the first scene: its white sprite and the splash animation in its shared
// assets. Only with the scripting runtime.
bool WriteBootScene(SampleDataSession& session, const std::vector<WriteObjectEntry>& globalManagers)
{
    if (GetMonoManagerPtr() == nullptr || !managed::Runtime::IsStarted())
        return true;
    PreloadData* preload = session.Create<PreloadData>();
    Texture2D* texture = nullptr;
    Sprite* sprite = preload != nullptr ? CreateSampleWhiteSprite(session, texture) : nullptr;
    AnimationClip* clip = sprite != nullptr ? CreateSampleSwayClip(session, nullptr) : nullptr;
    AnimatorController* splash = clip != nullptr
        ? CreateSampleAnimatorController(session, *clip, "SplashController", "Splash",
            std::vector<SampleAnimatorParameter> {{Game::BootSequence::kFirstStartParameter, kBoolType}})
        : nullptr;
    if (splash == nullptr)
        return false;
    preload->m_Assets.push_back(PPtr<Object>(texture));
    preload->m_Assets.push_back(PPtr<Object>(sprite));
    if (!WriteFile(kSampleSharedAssetsFile,
            {{preload, 1}, {texture, kSampleTexturePathID}, {sprite, kSampleSpritePathID},
                {clip, kSampleSwayClipPathID}, {splash, kSampleSwayControllerPathID}}))
        return false;
    return WriteFirstSceneFile(globalManagers,
        [&](std::vector<WriteObjectEntry>& scene) { return BuildSampleBootScene(session, *sprite, *splash, scene); });
}

// The sample scene as the first scene, its shared assets first: the scene's sprite renderers
// refer to their sprite.
bool WriteSampleScene(SampleDataSession& session, const SampleDataOptions& options, const SampleSoundBankRange& sine,
    const std::vector<WriteObjectEntry>& globalManagers)
{
    Sprite* sprite = nullptr;
    AnimatorController* sway = nullptr;
    if (!WriteAssetsFile(
            session, kSampleSharedAssetsFile, "SceneNotes", "A few game objects in a hierarchy.", true, &sprite, &sway))
        return false;
    return WriteFirstSceneFile(globalManagers,
        [&](std::vector<WriteObjectEntry>& scene)
        { return BuildSampleScene(session, sine, sprite, sway, options.cameras, options.particleEffect, scene); });
}

// The game's scenes: each level scene with its white sprite and the assets its objects use in its
// shared assets and its sounds from the tone banks, then the results, goal intro and review prompt
// scenes. Only with the scripting runtime (the scenes are mostly script components).
bool WriteGameScenes(SampleDataSession& session, const std::vector<SampleSoundBankRange>& tones,
    const std::string& levels, const std::vector<WriteObjectEntry>& globalManagers)
{
    if (GetMonoManagerPtr() == nullptr || !managed::Runtime::IsStarted())
        return true;
    const std::vector<std::string> names = SampleGameSceneNames();
    SpriteRenderer::SetDefaultMaterialInstanceID(GetPersistentManager()->GetInstanceIDFromPathAndPathID(
        kSampleDefaultResourcesPath, kSampleSpriteMaterialPathID));
    bool written = true;
    for (size_t i = 0; i < names.size() && written; ++i)
    {
        const int buildIndex = int(i) + 1;
        PreloadData* preload = session.Create<PreloadData>();
        Texture2D* texture = nullptr;
        Sprite* sprite = preload != nullptr ? CreateSampleWhiteSprite(session, texture) : nullptr;
        Texture2D* circleTexture = nullptr;
        Sprite* circle = sprite != nullptr ? CreateSampleCircleSprite(session, circleTexture) : nullptr;
        if (circle == nullptr)
        {
            written = false;
            break;
        }
        preload->m_Assets.push_back(PPtr<Object>(texture));
        preload->m_Assets.push_back(PPtr<Object>(sprite));
        preload->m_Assets.push_back(PPtr<Object>(circleTexture));
        preload->m_Assets.push_back(PPtr<Object>(circle));
        std::vector<WriteObjectEntry> assets {{preload, 1}, {texture, kSampleTexturePathID},
            {sprite, kSampleSpritePathID}, {circleTexture, kSampleCircleTexturePathID},
            {circle, kSampleCircleSpritePathID}};
        AnimatorController* menuController = IsMenuScene(names[i]) ? AddMenuController(session, assets) : nullptr;
        std::vector<WriteObjectEntry> scene;
        written = (menuController != nullptr || !IsMenuScene(names[i]))
            && BuildGameScene(session, names[i], *sprite, *circle, menuController, tones, levels, scene);
        if (written)
            MoveSceneAssets(scene, assets, *preload);
        // The shared assets first: the scene's objects refer into them.
        written = written && WriteFile(FormatString("sharedassets%d.assets", buildIndex).c_str(), assets)
            && WriteFile(FormatString("level%d", buildIndex).c_str(), scene);
        AddScriptHashes(globalManagers, scene);
    }
    SpriteRenderer::SetDefaultMaterialInstanceID(0);
    return written;
}

bool WriteSerializedFiles(const std::string& folder, const SampleDataOptions& options)
{
    // Stops after the session has destroyed its objects.
    SampleScriptingRuntime scripting;
    SampleDataSession session(folder.c_str());
    if (!NamesWrittenManager(options.omitManager))
    {
        ReportError(FormatString("'%s' is not a global manager of this build.", options.omitManager).c_str());
        return false;
    }
    // Before the global managers, whose shader registry refers to its shaders; written once the
    // scripting runtime can add the GUI skin's fields.
    SampleDefaultShaders shaders;
    std::vector<WriteObjectEntry> defaultResources;
    if (!CreateSampleDefaultResources(session, shaders, defaultResources))
        return false;
    std::vector<WriteObjectEntry> globalManagers;
    if (!options.omitGlobalGameManagers && !CreateGlobalManagers(session, options, shaders, globalManagers))
        return false;
    scripting.Start(folder + "/" + kSampleManagedFolder);
    if (!AddSampleGUISkin(session, defaultResources) || !WriteSampleDefaultResourcesFile(defaultResources))
        return false;
    AddScriptHashes(globalManagers, defaultResources);
    if (!WriteAssetsFile(
            session, kSampleGlobalManagersAssetsFile, "BuildInfo", "Sample data of the headless player.", false))
        return false;
    ResourceManager* resources = nullptr;
    for (const WriteObjectEntry& entry : globalManagers)
        resources = resources != nullptr ? resources : Object::DynamicCast<ResourceManager>(entry.object);
    std::vector<SampleSoundBankRange> tones;
    if (!WriteSampleToneBanks(folder + "/" + kSampleToneBankFile, SampleGameTones(), tones))
        return false;
    std::vector<WriteObjectEntry> catalog;
    if (!WriteSampleLevelCatalog(session, resources, tones, catalog))
        return false;
    std::vector<SampleSoundBankRange> banks;
    if (!WriteSampleSoundBanks(folder + "/" + kSampleSoundBankFile, &banks))
        return false;
    if (!(options.gameStart ? WriteBootScene(session, globalManagers)
                            : WriteSampleScene(session, options, banks[kSampleBankStereoPCM16], globalManagers)))
        return false;
    AddScriptHashes(globalManagers, catalog);
    const std::string levels = options.levelDescriptions != nullptr && *options.levelDescriptions != '\0'
        ? options.levelDescriptions
        : SampleLevelDescriptionFolder();
    if (!WriteGameScenes(session, tones, levels, globalManagers))
        return false;
    if (!options.omitGlobalGameManagers && !WriteFile(kSampleGlobalManagersFile, globalManagers))
        return false;

    if (!options.packArchive)
        return true;
    std::vector<std::string> packed;
    for (const std::string& name : GameSceneFiles())
    {
        if (std::filesystem::exists(folder + "/" + name))
            packed.push_back(name);
    }
    for (const char* name : kSerializedFiles)
    {
        // Without global managers there is no runtime to write the catalog with.
        if (options.omitGlobalGameManagers
            && (std::strcmp(name, kSampleGlobalManagersFile) == 0 || std::strcmp(name, kSampleResourcesFile) == 0))
            continue;
        packed.push_back(name);
    }
    std::vector<const char*> names;
    for (const std::string& name : packed)
        names.push_back(name.c_str());
    if (!PackSampleDataArchive(folder, names, folder + "/" + kSampleDataArchiveFile))
        return false;
    std::error_code code;
    for (const std::string& name : packed)
        std::filesystem::remove(folder + "/" + name, code);
    return true;
}
} // namespace

SampleDataOptions PlayerSampleDataOptions()
{
    SampleDataOptions options;
    options.landscape = true;
    options.gameStart = true;
    return options;
}

SampleDataOptions DemoSampleDataOptions()
{
    SampleDataOptions options;
    options.landscape = true;
    options.particleEffect = true;
    return options;
}

bool RemoveEarlierSampleData(const std::string& root, std::string& error)
{
    // Earlier sample data would answer instead of the new files: an archive goes before loose
    // files, and a file left out this time must really be missing.
    std::vector<std::string> stale(std::begin(kSerializedFiles), std::end(kSerializedFiles));
    stale.push_back(kSampleDataArchiveFile);
    stale.push_back(kSampleDefaultResourcesFile);
    stale.push_back(kSampleToneBankFile);
    for (const std::string& name : GameSceneFiles())
        stale.push_back(name);
    std::error_code code;
    for (const std::string& name : stale)
    {
        if (!std::filesystem::remove(root + "/" + name, code) && code)
        {
            error = "could not replace '" + root + "/" + name + "': " + code.message();
            return false;
        }
    }
    return true;
}

bool BuildSampleData(const char* folder, const SampleDataOptions& options)
{
    if (folder == nullptr || folder[0] == '\0')
    {
        ReportError("no data folder was given.");
        return false;
    }
    std::error_code code;
    const std::filesystem::path path = std::filesystem::absolute(folder, code);
    if (!code)
        std::filesystem::create_directories(path, code);
    if (code)
    {
        ReportError(FormatString("could not create the folder '%s': %s", folder, code.message().c_str()).c_str());
        return false;
    }
    std::string root = path.lexically_normal().string();
    if (root.size() > 1 && root.back() == '/')
        root.pop_back();

    std::string error;
    if (!RemoveEarlierSampleData(root, error))
    {
        ReportError(error);
        return false;
    }

    // The UI library's, the sample's and the game's script images are described beside the
    // engine's; the scene's script fields are written by the runtime that reads this description.
    RegisterWidgets();
    RegisterSampleScripts();
    RegisterGame();
    // The GUI skin's styles keep their values in native records.
    AddEngineInternalCallRegistration(&RegisterIMGUIBindingCalls);
    if (!WriteScriptingMetadataFile(root + "/" + kSampleManagedFolder, nullptr, &error))
    {
        ReportError("could not write the scripting metadata: " + error);
        return false;
    }
    if (!WriteSerializedFiles(root, options))
        return false;
    return true;
}
