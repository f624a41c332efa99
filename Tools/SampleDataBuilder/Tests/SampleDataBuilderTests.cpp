/*
 * Builds sample data folders under a fresh temporary root for each test and checks the result from
 * outside: byte for byte against another build, through the engine's own loaders, through the
 * stored type trees alone, and through the sound bank decoder and GL. The builder and
 * SampleDataReader both work on process-wide engine state, so a test finishes its builds first and
 * then opens a reader, whose scope ends before the next build. The Expect helpers load objects by
 * file name and path id through the reader's static Load, so they need a live reader in the
 * calling test. Log messages reach the tests through one global list that the fixture and some
 * tests clear.
 */
#include "Platform/AudioKit/Banks/SoundBank.h"
#include "Platform/AudioKit/Banks/SoundBankDecoder.h"
#include "Platform/AudioKit/Banks/VorbisDecoder.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/TextureUploadGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/MeshFilter.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/TextAsset.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialization/Archive/ArchiveFileSystem.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/GameManagerLoading.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"
#include "Tools/SampleDataBuilder/SampleAnimatorController.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"
#include "Tools/SampleDataBuilder/SampleLevelGeometry.h"
#include "Tools/SampleDataBuilder/SampleLevelScenery.h"
#include "Tools/SampleDataBuilder/SampleMeshQuad.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"
#include "Tools/SampleDataBuilder/Tests/SampleDataFolderContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The files that move into the archive when the data is packed and lie in the folder when it is
// loose. The default resources file is not among them because it stays beside the archive in both
// layouts; a test that wants it too has to add it.
constexpr const char* kSerializedFiles[] = {
    kSampleGlobalManagersFile,
    kSampleGlobalManagersAssetsFile,
    kSampleLevelFile,
    kSampleSharedAssetsFile,
    kSampleResourcesFile,
};

// Global because the log callback is a plain function with no pointer to the fixture. SetUp
// empties it, and a test that looks for one message after each of several builds has to empty it
// again before each build, or a message of an earlier case would satisfy a later one.
std::vector<std::string> gLog;

// The engine's script-library lookups that report a class the library does not have yet (the
// builder starts the scripting runtime, as the player does) are left out, as the play smoke run
// leaves them out.
void RecordLog(const char* message, const char*, int, bool)
{
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test: "Unable to find X" is dropped, while a message with the same words further in is kept.
    if (std::string(message).rfind("Unable to find ", 0) != 0)
        gLog.push_back(message);
}

// Each test gets fresh folders; the engine log is recorded.
class SampleDataBuilderTest : public testing::Test
{
protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, in the string's own buffer. The length
        // does not change, so afterwards m_Root is the name of the folder that was made.
        m_Root = (fs::temp_directory_path() / "radir-sample-XXXXXX").string();
        ASSERT_NE(mkdtemp(m_Root.data()), nullptr);
        gLog.clear();
        GetGlobalCallbacks().logMessage.Register(&RecordLog);
    }
    void TearDown() override
    {
        // Pairs with the Register in SetUp. The callback list outlives the fixture, so without
        // this the function would go on being called after the test is over.
        GetGlobalCallbacks().logMessage.Unregister(&RecordLog);
        fs::remove_all(m_Root);
    }

    // Only joins the path and creates nothing: the builder is normally handed a folder that does
    // not exist yet.
    std::string Folder(const char* name) const { return m_Root + "/" + name; }
    // True if any recorded message contains the text at any position, so a test can name just the
    // telling part of a message. An empty log gives false.
    static bool Logged(const std::string& part)
    {
        for (const std::string& message : gLog)
        {
            if (message.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    // The root of everything a test writes; TearDown removes it with all that lies below.
    std::string m_Root;
};

// Reads what the builder wrote through the persistent manager, as the player does: the current
// directory is the data folder and files are named relative to it. Everything loaded is
// destroyed before the session ends.
class SampleDataReader
{
public:
    // The session is a member, so it is complete before the constructor body runs, and the read
    // manager is made while the session's persistent manager exists.
    explicit SampleDataReader(const std::string& folder)
        : m_Session(folder.c_str())
    {
        // Released with the session's persistent manager.
        CreateAsyncReadManager();
    }
    // The body runs before m_Session is destroyed, so the objects go while the managers they were
    // loaded through are still there. It takes every object in the instance map, not just those
    // that came through Load.
    ~SampleDataReader()
    {
        // Newest first: children before the Transforms they link to.
        std::vector<InstanceID> ids;
        // The ids are copied out first because destroying an object changes the map being walked.
        for (const auto& item : *Object::GetInstanceIDMap())
            ids.push_back(item.first);
        std::sort(ids.begin(), ids.end(), std::greater<>());
        // Each id is looked up at its turn, so no pointer taken before the earlier destructions is
        // used.
        for (InstanceID id : ids)
            DestroyObjectNow(Object::IDToPointer(id));
    }

    // Turns the file and path id into an instance id and then dereferences it, which brings the
    // object in if it is not loaded yet. The result is null when the file does not hold such an
    // object; the checks for left-out managers rely on that. It is static because it works on the
    // process-wide persistent manager, so a reader must be alive.
    static Object* Load(const char* file, int64_t pathID)
    {
        return DereferencePPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID));
    }

private:
    SampleDataSession m_Session;
};

// Walks the global manager slots and checks that the manager of slot n is stored under path id n +
// 1, so slot 0 is path id 1. `omitted` names the one manager the build was told to leave out, or
// is null for a full set. The ASSERT checks in this and the other helpers return from the helper
// only; the calling test goes on.
void ExpectGlobalManagersAtSlotPlusOne(const char* omitted)
{
    int written = 0;
    for (int slot = 0; slot < kLevelManagerSlotBegin; ++slot)
    {
        const int classID = Object::ClassIDOf(GetGameManagerSlotClassName(slot));
        Object* manager = SampleDataReader::Load(kSampleGlobalManagersFile, slot + 1);
        // Two kinds of slot must be empty in the file: one whose class this program does not
        // register (class id -1) and the one left out on request. The null test has to come before
        // the comparison, since a std::string cannot be made from a null pointer.
        if (classID == -1 || (omitted != nullptr && std::string(omitted) == GetGameManagerSlotClassName(slot)))
        {
            EXPECT_EQ(manager, nullptr) << GetGameManagerSlotClassName(slot);
            continue;
        }
        ASSERT_NE(manager, nullptr) << GetGameManagerSlotClassName(slot);
        EXPECT_EQ(manager->GetClassID(), classID) << GetGameManagerSlotClassName(slot);
        ++written;
    }
    // The managers of this build: player, input, tag, mono, time, delayed calls, build, quality,
    // resources and the on-load methods.
    EXPECT_GE(written + (omitted != nullptr ? 1 : 0), 10);
}

// Path id 1 of these files is the preload object. The number of listed assets must match exactly,
// but only the first is loaded and checked to be a non-empty text asset.
void ExpectPreloadDataListingATextAsset(const char* file, size_t assetCount = 1)
{
    PreloadData* preload = Object::DynamicCast<PreloadData>(SampleDataReader::Load(file, 1));
    ASSERT_NE(preload, nullptr) << file;
    ASSERT_EQ(preload->m_Assets.size(), assetCount) << file;
    TextAsset* asset = Object::DynamicCast<TextAsset>(DereferencePPtr(preload->m_Assets[0]));
    ASSERT_NE(asset, nullptr) << file;
    EXPECT_FALSE(asset->GetScript().empty());
}

// The sprite's clip reads back with its object curve, event and compiled muscle clip.
void ExpectSpriteClip()
{
    // Compares the clip's editable curves with the compiled data beside them: both must lead to
    // the same sprite. References are compared by instance id, which needs a lookup of the sprite
    // but not a loaded sprite.
    AnimationClip* clip
        = Object::DynamicCast<AnimationClip>(SampleDataReader::Load(kSampleSharedAssetsFile, kSampleSpriteClipPathID));
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->GetName(), kSampleSpriteClipName);
    const InstanceID sprite
        = GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleSharedAssetsFile, kSampleSpritePathID);
    ASSERT_EQ(clip->m_PPtrCurves.size(), 1u);
    ASSERT_EQ(clip->m_PPtrCurves[0].curve.size(), 2u);
    EXPECT_EQ(clip->m_PPtrCurves[0].curve[1].value.GetInstanceID(), sprite);
    // The curve has two keys, yet the compiled binding lists one object, and it is the sprite that
    // the second key shows.
    ASSERT_EQ(clip->m_ClipBindingConstant.pptrCurveMapping.size(), 1u);
    EXPECT_EQ(clip->m_ClipBindingConstant.pptrCurveMapping[0].GetInstanceID(), sprite);
    ASSERT_NE(clip->GetMuscleClipConstant(), nullptr);
    EXPECT_FLOAT_EQ(clip->GetDuration(), 0.5f);
    EXPECT_TRUE(clip->IsLooping());
    EXPECT_FALSE(clip->IsHumanMotion());
    ASSERT_EQ(clip->m_Events.size(), 1u);
    EXPECT_EQ(clip->m_Events[0].functionName, CoreString("OnSpriteClipLoop"));
    const AnimationClip::Range range = clip->GetRange();
    EXPECT_FLOAT_EQ(range.first, 0.0f);
    // The range runs one sample past the 0.5 second duration. At 10 samples a second, for example,
    // it would end at 0.5 + 0.1 = 0.6.
    EXPECT_FLOAT_EQ(range.second, 0.5f + 1.0f / kSampleSpriteClipSampleRate);
}

// The quad mesh reads back through the mesh's stored form, and its game object's filter names it.
void ExpectMeshQuad()
{
    Mesh* mesh = Object::DynamicCast<Mesh>(SampleDataReader::Load(kSampleSharedAssetsFile, kSampleQuadMeshPathID));
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), kSampleQuadMeshName);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    // 0x0B is 1011 in binary, so channels 0, 1 and 3 are present and no others. A channel added to
    // the quad or dropped from it changes this number.
    EXPECT_EQ(mesh->GetSharedMeshData().m_VertexData.GetChannelMask(), 0x0Bu);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetIndices(indices, 0);
    // Two triangles of three indices each, sharing the four vertices.
    EXPECT_EQ(indices.size(), 6u);
    auto* gameObject = Object::DynamicCast<Radir::GameObject>(
        SampleDataReader::Load(kSampleSharedAssetsFile, kSampleQuadGameObjectPathID));
    ASSERT_NE(gameObject, nullptr);
    // The cast is sound because the lookup asks for exactly this class, and a null result stays
    // null through the cast and is caught by the next line.
    auto* filter = static_cast<MeshFilter*>(gameObject->GetComponentExactClass(MeshFilter::kClassID));
    ASSERT_NE(filter, nullptr);
    // The ids match only if the filter's stored reference resolves to the very mesh object loaded
    // above, not to an equal copy.
    EXPECT_EQ(filter->GetMeshID(), mesh->GetInstanceID());
}

// The sprite clip's controller: one layer, one state playing the clip, its bindings built on load.
void ExpectSpriteClipController()
{
    auto* controller = Object::DynamicCast<AnimatorController>(
        SampleDataReader::Load(kSampleSharedAssetsFile, kSampleAnimatorControllerPathID));
    ASSERT_NE(controller, nullptr);
    EXPECT_STREQ(controller->GetName(), kSampleAnimatorControllerName);
    // The controller keys names by their hash. Going from the state's name to its hash and back
    // shows that the controller also kept the text.
    EXPECT_STREQ(
        controller->StringFromID(AnimationNameHash(kSampleAnimatorStateName)).c_str(), kSampleAnimatorStateName);
    const ControllerConstant* constant = controller->GetControllerConstant();
    ASSERT_NE(constant, nullptr);
    ASSERT_EQ(constant->m_LayerArray.count, 1u);
    ASSERT_EQ(constant->m_StateMachineArray.count, 1u);
    EXPECT_EQ(constant->m_StateMachineArray[0]->m_StateConstantArray.count, 1u);
    const InstanceID clip
        = GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleSharedAssetsFile, kSampleSpriteClipPathID);
    // The clip is known to the controller by instance id, so this passes only if the reference
    // stored in the controller leads to the clip stored in the same shared assets file.
    ASSERT_EQ(controller->GetAnimationClipInstanceIDs().size(), 1u);
    EXPECT_EQ(controller->GetAnimationClipInstanceIDs()[0], clip);
    const AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(bindings->pptrCount, 1u) << "the sprite curve";
    // The clip's first object curve uses slot 0, the one slot that the count above allows.
    EXPECT_EQ(bindings->animationSet->clips[0].pptrCurves[0], 0);
}

// The shared assets' sprite covers the test pattern, and every node that draws it has a sprite
// renderer of it (the scene is loaded by ExpectSampleSceneHierarchy).
void ExpectSpritesOverTheTestPattern(const std::string& folder)
{
    // Where the player finds the built-in resources that hold the default sprite material.
    GetPersistentManager()->SetPathRemap(
        "library/radir default resources", (folder + "/radir default resources").c_str());
    Sprite* sprite = Object::DynamicCast<Sprite>(SampleDataReader::Load(kSampleSharedAssetsFile, kSampleSpritePathID));
    ASSERT_NE(sprite, nullptr);
    EXPECT_STREQ(sprite->GetName(), kSampleSpriteName);
    EXPECT_EQ(sprite->GetRenderData().texture.GetInstanceID(),
        GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleSharedAssetsFile, kSampleTexturePathID));
    EXPECT_EQ(sprite->GetRenderData().GetSharedData().vertices.size(), 4u);
    // The extent is half the size, so the sprite is one unit wide and one unit high about its
    // centre, however many pixels the texture has.
    EXPECT_EQ(sprite->ComputeBounds(Vector2f(0, 0), false, false).m_Extent, Vector3f(0.5f, 0.5f, 0.1f));
    dynamic_array<Object*> renderers(kMemTempAlloc);
    // This searches the objects in memory, not a file. The count below therefore holds only if the
    // scene has been loaded already and nothing else with sprite renderers has.
    Object::FindObjectsOfType(SpriteRenderer::kClassID, renderers, false);
    size_t drawing = 0;
    // The expected number comes from the scene's node table, so a node added there with a sprite
    // needs no change here.
    for (const SampleSceneNode& node : GetSampleSceneNodes())
        drawing += node.drawsSprite ? 1 : 0;
    ASSERT_EQ(renderers.size(), drawing);
    for (Object* renderer : renderers)
    {
        EXPECT_EQ(static_cast<SpriteRenderer*>(renderer)->GetSprite(), sprite);
        // The material lives in the built-in resources, so this lookup depends on the path remap
        // set at the top of the function.
        const Radir::Material* material = static_cast<SpriteRenderer*>(renderer)->GetMaterial(0);
        ASSERT_NE(material, nullptr);
        EXPECT_STREQ(material->GetName(), "Sprites-Default");
    }
}

// The scene file loaded as a scene: one game object per node, each with its Transform under the
// node's parent and at its local position, all active.
void ExpectSampleSceneHierarchy()
{
    // Receives the instance ids of everything the load brought in; the objects are found through
    // it and not by a search of the memory.
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    ASSERT_EQ(
        GetPersistentManager()->LoadFileCompletely(kSampleLevelFile, nullptr, &ids, kLoadFileSceneMode, nullptr), 0);
    GetPersistentManager()->AwakeAllThreadedObjects();

    // Names have to be unique among the nodes. Two game objects called "Crate A" would share one
    // entry, and the size check below would then report one fewer than the table holds.
    std::map<std::string, Radir::GameObject*> byName;
    for (InstanceID id : ids)
    {
        if (Radir::GameObject* gameObject = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(id)))
            byName[gameObject->GetName()] = gameObject;
    }
    const std::span<const SampleSceneNode> nodes = GetSampleSceneNodes();
    ASSERT_EQ(byName.size(), nodes.size());
    for (const SampleSceneNode& node : nodes)
    {
        // Indexing a map with a name it lacks inserts a null pointer, which the next line turns
        // into a failure naming the node.
        Radir::GameObject* gameObject = byName[node.name];
        ASSERT_NE(gameObject, nullptr) << node.name;
        Transform* transform = gameObject->GetTransform();
        ASSERT_NE(transform, nullptr) << node.name;
        EXPECT_TRUE(gameObject->IsActive()) << node.name;
        EXPECT_EQ(transform->GetLocalPosition(), node.localPosition) << node.name;
        // `parent` is an index into the same node table and is negative for a root. A node with
        // parent 0 must hang under the Transform of nodes[0]; one with parent -1 must have no
        // parent at all.
        Transform* expectedParent = node.parent < 0 ? nullptr : byName[nodes[size_t(node.parent)].name]->GetTransform();
        EXPECT_EQ(transform->GetParent(), expectedParent) << node.name;
    }

    // The player's script component names the sample class in the sample's script image.
    auto* behaviour = static_cast<MonoBehaviour*>(byName["Player"]->GetComponentExactClass(MonoBehaviour::kClassID));
    ASSERT_NE(behaviour, nullptr);
    MonoScript* script = behaviour->GetScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClassName(), "SampleBehaviour");
    EXPECT_EQ(script->GetAssemblyName(), "SampleScripts.dll");

    // "World" holds the game's object pool.
    auto* pools = static_cast<MonoBehaviour*>(byName["World"]->GetComponentExactClass(MonoBehaviour::kClassID));
    ASSERT_NE(pools, nullptr);
    MonoScript* poolScript = pools->GetScript();
    ASSERT_NE(poolScript, nullptr);
    EXPECT_EQ(poolScript->GetScriptClassName(), "ObjectPoolManager");
    EXPECT_EQ(poolScript->GetAssemblyName(), "Game.dll");

    // Each crate's script logs its 2D collisions.
    for (const char* crate : {"Crate A", "Crate B", "Crate C"})
    {
        auto* crateBehaviour
            = static_cast<MonoBehaviour*>(byName[crate]->GetComponentExactClass(MonoBehaviour::kClassID));
        ASSERT_NE(crateBehaviour, nullptr) << crate;
        MonoScript* crateScript = crateBehaviour->GetScript();
        ASSERT_NE(crateScript, nullptr) << crate;
        EXPECT_EQ(crateScript->GetScriptClassName(), "CrateBehaviour") << crate;
    }
}
} // namespace

// Builds each layout twice into different folders and compares whole folders, so a path, time
// stamp, address or unordered walk that leaked into the output would show up. It then builds over
// existing output to show that earlier files have no influence.
TEST_F(SampleDataBuilderTest, SameBytesOnEveryBuild)
{
    for (bool packArchive : {false, true})
    {
        SampleDataOptions options;
        options.packArchive = packArchive;
        ASSERT_TRUE(BuildSampleData(Folder("first").c_str(), options));
        ASSERT_TRUE(BuildSampleData(Folder("second").c_str(), options));
        // In a packed folder the five are the archive, the two sound bank files, the default
        // resources and the scripting metadata. In a loose one the archive is replaced by its five
        // serialized files, which gives 9, plus two files for each game scene.
        const std::map<std::string, std::string> first = FolderContents(Folder("first"));
        // The two sound bank files and the default resources stay beside the archive; each game
        // scene is a level file and a shared-assets file.
        EXPECT_EQ(first.size(), packArchive ? 5u : 9u + 2 * SampleGameSceneNames().size());
        // Compared with == inside EXPECT_TRUE, so a difference does not print the raw bytes of
        // every file.
        EXPECT_TRUE(first == FolderContents(Folder("second"))) << (packArchive ? "packed" : "loose");

        // Again over the earlier output, in the other layout and back.
        options.packArchive = !packArchive;
        // Switching layouts over the same folder must remove what the other one wrote. A loose
        // file left beside the archive, or an archive left beside the loose files, would be an
        // extra entry in the folder and fail the comparison.
        ASSERT_TRUE(BuildSampleData(Folder("second").c_str(), options));
        options.packArchive = packArchive;
        ASSERT_TRUE(BuildSampleData(Folder("second").c_str(), options));
        EXPECT_TRUE(first == FolderContents(Folder("second"))) << (packArchive ? "packed" : "loose");
        // Both folders go before the next layout, whose first build must start from nothing for
        // its file count to hold.
        fs::remove_all(Folder("first"));
        fs::remove_all(Folder("second"));
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(gLog.empty()) << gLog.front();
}

// The builder runs the engine inside the calling process. Whatever it sets up must be gone when it
// returns, because a SampleDataReader or another build sets up the same globals again.
TEST_F(SampleDataBuilderTest, LeavesTheProcessAsItFoundIt)
{
    ASSERT_TRUE(BuildSampleData(Folder("data").c_str(), SampleDataOptions {}));
    EXPECT_EQ(GetFileSystem(), nullptr);
    EXPECT_EQ(GetPersistentManager(), nullptr);
    EXPECT_EQ(Object::GetClassInfo(Object::kClassID), nullptr) << "the engine registers its classes itself";
    EXPECT_EQ(Object::GetInstanceIDMap()->size(), 0u);
    EXPECT_EQ(Radir::GetActiveGameObjectLists(), nullptr);
    EXPECT_EQ(FileSystem::GetCurrentDirectory(), "");
}

// The broad read-back test: one build, one reader, and every helper above in turn. The helpers
// share the objects already loaded, so their order matters where one needs what another loaded.
TEST_F(SampleDataBuilderTest, LooseFilesReadBackThroughThePersistentManager)
{
    const std::string folder = Folder("data");
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    for (const char* name : kSerializedFiles)
        EXPECT_TRUE(fs::is_regular_file(folder + "/" + name)) << name;
    EXPECT_FALSE(fs::exists(folder + "/" + kSampleDataArchiveFile));

    SampleDataReader reader(folder);
    ExpectGlobalManagersAtSlotPlusOne(nullptr);
    BuildSettings* settings
        = Object::DynamicCast<BuildSettings>(SampleDataReader::Load(kSampleGlobalManagersFile, kBuildSettingsSlot + 1));
    ASSERT_NE(settings, nullptr);
    // The sample scene first, so a plain start still opens it; the game's scenes by their names.
    const std::vector<std::string> game = SampleGameSceneNames();
    // The sample scene takes index 0, which moves each game scene one up: game[0] is scene 1,
    // game[1] is scene 2.
    ASSERT_EQ(settings->scenes.size(), 1u + game.size());
    EXPECT_EQ(settings->scenes[0], kSampleScenePath);
    for (size_t i = 0; i < game.size(); ++i)
        EXPECT_EQ(settings->GetSceneIndex(game[i]), int(i) + 1) << game[i];
    MonoManager* mono
        = Object::DynamicCast<MonoManager>(SampleDataReader::Load(kSampleGlobalManagersFile, kMonoManagerSlot + 1));
    ASSERT_NE(mono, nullptr);
    // The position of each assembly is checked, not just its presence, so a new one inserted in
    // the middle fails here.
    ASSERT_EQ(mono->GetAssemblyNames().size(), 4u);
    EXPECT_EQ(mono->GetAssemblyNames()[0], "RadirEngine.dll");
    EXPECT_EQ(mono->GetAssemblyNames()[1], "RadirEngine.UI.dll");
    EXPECT_EQ(mono->GetAssemblyNames()[2], "SampleScripts.dll");
    EXPECT_EQ(mono->GetAssemblyNames()[3], "Game.dll");

    // The UI sound bank is listed in the resources; its ten clips are the UI tones of the tone file.
    auto* resources = Object::DynamicCast<ResourceManager>(
        SampleDataReader::Load(kSampleGlobalManagersFile, kResourceManagerSlot + 1));
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(resources->GetContainer().count(CoreString("sounds/uisoundbank")), 1u);
    std::vector<SampleSoundBankRange> tones;
    // The tones are written a second time, outside the data folder, just to learn where each bank
    // starts. Those offsets apply to the builder's own file because the same tones give the same
    // layout.
    ASSERT_TRUE(WriteSampleToneBanks(Folder("tones.resource"), SampleGameTones(), tones));
    // Path id 1 of the resources file is the bank's script, so clip i has path id 2 + i: the first
    // is 2 and the tenth is 11. In the tone file the same clip is entry kSampleToneUiFirst + i,
    // since other sounds come before the UI tones.
    for (int i = 0; i < kSampleUiToneCount; ++i)
    {
        // After the bank's script, the clips in order.
        auto* clip = Object::DynamicCast<AudioClip>(SampleDataReader::Load(kSampleResourcesFile, 2 + i));
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_STREQ(clip->m_Resource.m_Source.c_str(), kSampleToneBankFile);
        EXPECT_EQ(clip->m_Resource.m_Offset, tones[size_t(kSampleToneUiFirst + i)].offset) << i;
        EXPECT_FLOAT_EQ(clip->m_Length, float(SampleUiTone(i).seconds)) << i;
    }

    ExpectPreloadDataListingATextAsset(kSampleGlobalManagersAssetsFile);
    ExpectPreloadDataListingATextAsset(kSampleSharedAssetsFile, 3);
    // Has to run before the sprite check, which looks for the scene's sprite renderers among the
    // loaded objects.
    ExpectSampleSceneHierarchy();
    ExpectSpritesOverTheTestPattern(folder);
    ExpectSpriteClip();
    ExpectSpriteClipController();
    ExpectMeshQuad();

    // The shared assets' test pattern reads back readable, with its pixels.
    Texture2D* texture
        = Object::DynamicCast<Texture2D>(SampleDataReader::Load(kSampleSharedAssetsFile, kSampleTexturePathID));
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName(), kSampleTextureName);
    // The readable flag keeps the pixels in memory after the upload, and GetPixels32 below needs
    // them there.
    EXPECT_TRUE(texture->m_IsReadable);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32);
    ColorRGBA32 colors[kSampleTextureSize * kSampleTextureSize];
    ASSERT_TRUE(texture->GetPixels32(0, colors, kSampleTextureSize * kSampleTextureSize));
    // Pixels are stored row by row, so texel (x, y) is at y * size + x; (1, 2) is the second entry
    // of the third row. ASSERT ends the test at the first wrong channel instead of reporting every
    // texel.
    for (int y = 0; y < kSampleTextureSize; ++y)
        for (int x = 0; x < kSampleTextureSize; ++x)
        {
            uint8_t expected[4];
            SampleTexturePixel(x, y, expected);
            const ColorRGBA32& color = colors[y * kSampleTextureSize + x];
            ASSERT_EQ(color.r, expected[0]);
            ASSERT_EQ(color.g, expected[1]);
            ASSERT_EQ(color.b, expected[2]);
            ASSERT_EQ(color.a, expected[3]);
        }
}

// Parses the metadata straight from the disk, with no reader or session open. The three images may
// come in any order and among others; each flag stays true once its name has been seen.
TEST_F(SampleDataBuilderTest, ScriptingMetadataDescribesTheEngineScriptLibrary)
{
    const std::string folder = Folder("data");
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    const std::string bytes = ReadBytes(folder + "/Managed/Metadata/global-metadata.dat");
    std::vector<managed::MetadataFile::ImageDescription> images;
    std::string error;
    ASSERT_TRUE(
        managed::MetadataFile::Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &images, &error))
        << error;
    bool engineLibrary = false;
    bool sampleScripts = false;
    bool game = false;
    for (const managed::MetadataFile::ImageDescription& image : images)
    {
        engineLibrary = engineLibrary || image.name == "RadirEngine.dll";
        sampleScripts = sampleScripts || image.name == "SampleScripts.dll";
        game = game || image.name == "Game.dll";
    }
    EXPECT_TRUE(engineLibrary);
    EXPECT_TRUE(sampleScripts);
    EXPECT_TRUE(game);
}

TEST_F(SampleDataBuilderTest, ArchiveMountsOverTheFolderAndReadsTheSame)
{
    const std::string loose = Folder("loose");
    const std::string packed = Folder("packed");
    ASSERT_TRUE(BuildSampleData(loose.c_str(), SampleDataOptions {}));
    SampleDataOptions options;
    options.packArchive = true;
    ASSERT_TRUE(BuildSampleData(packed.c_str(), options));
    // This absence gives the reads below their meaning: with no copy on the disk, a name that
    // still opens can only come from the archive.
    for (const char* name : kSerializedFiles)
        EXPECT_FALSE(fs::exists(packed + "/" + name)) << name << " is only in the archive";
    EXPECT_TRUE(fs::is_regular_file(packed + "/Managed/Metadata/global-metadata.dat"));

    SampleDataReader reader(packed);
    // Mounted after the reader is made, because the file system it mounts into belongs to the
    // reader's session and is null without one.
    MountDataArchive(*GetFileSystem(), packed.c_str(), (packed + "/" + kSampleDataArchiveFile).c_str());
    ASSERT_NE(GetFileSystem()->GetDataArchive(), nullptr);
    for (const char* name : kSerializedFiles)
    {
        CoreString bytes;
        ASSERT_TRUE(ReadFileToString(bytes, name)) << name;
        // The string is made with its length, since the files hold zero bytes and a plain
        // conversion would stop at the first.
        EXPECT_TRUE(std::string(bytes.c_str(), bytes.size()) == ReadBytes(loose + "/" + name)) << name;
        // The read above used the name relative to the current directory. This asks by full path,
        // and the archive must answer for that as well.
        EXPECT_TRUE(FileExists((packed + "/" + name).c_str())) << name;
    }
    ExpectGlobalManagersAtSlotPlusOne(nullptr);
    ExpectPreloadDataListingATextAsset(kSampleGlobalManagersAssetsFile);
    ExpectSampleSceneHierarchy();
}

// Each case builds the full data first and then the reduced data over it. A part that was only
// skipped, and not removed, would still be there from the first build and be found below.
TEST_F(SampleDataBuilderTest, OptionsLeavePartsOutForFailureTests)
{
    // The four settings after the label are in the order in which the options are filled from
    // them.
    struct Case
    {
        const char* label;
        bool packArchive;
        bool omitGlobalGameManagers;
        const char* omitManager;
        bool emptySceneList;
    };
    const Case cases[] = {
        {"no managers file", false, true, nullptr, false},
        {"no managers file in the archive", true, true, nullptr, false},
        {"no QualitySettings", false, false, "QualitySettings", false},
        {"no PlayerSettings, packed", true, false, "PlayerSettings", false},
        {"empty scene list", false, false, nullptr, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        const std::string folder = Folder("data");
        // Over a full build, so that nothing of it survives where it is left out now.
        ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
        // Filled by position, so the order must stay that of the members of SampleDataOptions.
        // Three of the four are bools, and swapping two of them would still compile.
        const SampleDataOptions options {
            test.packArchive, test.omitGlobalGameManagers, test.omitManager, test.emptySceneList};
        ASSERT_TRUE(BuildSampleData(folder.c_str(), options));

        SampleDataReader reader(folder);
        // From here on the checks ask the engine's file system, so the same lines serve both
        // layouts: a packed file is found through the mounted archive and a loose one on the disk.
        if (test.packArchive)
            MountDataArchive(*GetFileSystem(), folder.c_str(), (folder + "/" + kSampleDataArchiveFile).c_str());
        EXPECT_EQ(FileExists((folder + "/" + kSampleGlobalManagersFile).c_str()), !test.omitGlobalGameManagers);
        EXPECT_TRUE(FileExists((folder + "/" + kSampleLevelFile).c_str()));
        // Without the managers file there is nothing to load, so its absence is the whole check.
        if (!test.omitGlobalGameManagers)
            ExpectGlobalManagersAtSlotPlusOne(test.omitManager);
        if (test.emptySceneList)
        {
            // An empty scene list is not a missing manager: the build settings must still load and
            // hold no scenes.
            BuildSettings* settings = Object::DynamicCast<BuildSettings>(
                SampleDataReader::Load(kSampleGlobalManagersFile, kBuildSettingsSlot + 1));
            ASSERT_NE(settings, nullptr);
            EXPECT_TRUE(settings->scenes.empty());
        }
        fs::remove_all(folder);
    }
}

// Both load functions return an empty string on success and the failure text otherwise.
TEST_F(SampleDataBuilderTest, EngineManagerLoadsAcceptTheDataAndNameALeftOutManager)
{
    // The braces end the reader, and its session with it, before the loop below builds into the
    // same folder.
    const std::string folder = Folder("data");
    {
        ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
        SampleDataReader reader(folder);
        EXPECT_EQ(LoadFirstGlobalManagers(kSampleGlobalManagersFile), "");
        EXPECT_EQ(LoadRemainingGlobalManagers(kSampleGlobalManagersFile, kSampleGlobalManagersAssetsFile), "");
        EXPECT_NE(GetGameManagerPtr(kQualitySettingsSlot), nullptr);
        EXPECT_NE(GetGameManagerPtr(kTimeManagerSlot), nullptr);
    }
    const struct
    {
        const char* manager;
        const char* failure;
    } cases[] = {
        {"QualitySettings",
            "Failed to load QualitySettings (internal index #11).\r\nMost likely data file is corrupted"},
        {"PlayerSettings", "Failed to load PlayerSettings (internal index #0).\r\n"},
    };
    for (const auto& test : cases)
    {
        SampleDataOptions options;
        options.omitManager = test.manager;
        ASSERT_TRUE(BuildSampleData(folder.c_str(), options));
        SampleDataReader reader(folder);
        // Searching from position 0 again makes this a prefix test, so the message may go on after
        // the expected part. The left-out manager must be the one named, whichever managers are
        // tried before it.
        EXPECT_EQ(std::string(LoadFirstGlobalManagers(kSampleGlobalManagersFile).c_str()).rfind(test.failure, 0), 0u)
            << test.manager;
    }
}

TEST_F(SampleDataBuilderTest, RefusedRequestsFailWithAReason)
{
    // A plain file where a folder is wanted. It serves two cases: as the data folder itself and as
    // the parent of one, and neither can be created.
    const std::string file = Folder("plain-file");
    // The temporary stream is flushed and closed at the end of this statement, so the file exists
    // before the first build.
    std::ofstream(file) << "not a folder";
    const struct
    {
        std::string folder;
        const char* omitManager;
        const char* reason;
    } cases[] = {
        {Folder("data"), "NoSuchManager", "'NoSuchManager' is not a global manager of this build."},
        {"", nullptr, "no data folder was given."},
        {file, nullptr, "could not create the folder"},
        {file + "/below", nullptr, "could not create the folder"},
    };
    for (const auto& test : cases)
    {
        // Each case must log its own reason. Two of them expect the same text, so without this the
        // second could pass on the first one's message.
        gLog.clear();
        SampleDataOptions options;
        options.omitManager = test.omitManager;
        EXPECT_FALSE(BuildSampleData(test.folder.c_str(), options)) << test.reason;
        EXPECT_TRUE(Logged(test.reason)) << test.reason;
    }
    // The unknown manager is the one case with a usable folder, and it must be refused before the
    // managers file is written.
    EXPECT_FALSE(fs::exists(Folder("data") + "/" + kSampleGlobalManagersFile));
}

// Runs the builder as a separate program and compares its folder with one built in this process.
// The options the library gets here must be those the program starts from: the demo set with
// --demo, the player set otherwise.
TEST_F(SampleDataBuilderTest, ProgramWritesWhatTheLibraryWrites)
{
    const std::string program = RADIR_SAMPLE_DATA_BUILDER;
    for (const auto& [packArchive, demo] : {std::pair {false, false}, std::pair {true, false}, std::pair {false, true}})
    {
        SampleDataOptions options = demo ? DemoSampleDataOptions() : PlayerSampleDataOptions();
        options.packArchive = packArchive;
        ASSERT_TRUE(BuildSampleData(Folder("library").c_str(), options));
        // The paths are quoted so that a temporary folder with a space in its name is still one
        // argument.
        const std::string command = "\"" + program + "\" \"" + Folder("program") + "\""
            + (packArchive ? " --archive" : "") + (demo ? " --demo" : "") + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Another process, other addresses and instance ids: still the same bytes.
        EXPECT_TRUE(FolderContents(Folder("library")) == FolderContents(Folder("program")))
            << (packArchive ? "packed" : "loose") << (demo ? ", demo" : "");
        fs::remove_all(Folder("library"));
        fs::remove_all(Folder("program"));
    }

    // Calls the program must refuse: no folder, an option but no folder, two folders, and an
    // unknown option.
    for (const char* arguments : {"", "--archive", "a b", "a --pack"})
    {
        const std::string command = "\"" + program + "\" " + arguments + " > /dev/null 2>&1";
        // system returns the wait status, not the exit code, so the code has to be taken out of it
        // before it is compared with 2.
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2) << arguments;
    }
}

// The same bytes as unsigned values, the form the sound bank parser and decoder take.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Parses the bank at `range` of the file's bytes, which must lie within them and hold one sample.
bool ParseOneSampleBank(
    const std::vector<uint8_t>& bytes, const SampleSoundBankRange& range, AudioKit::SoundBankInfo& bank)
{
    // The order of the three tests matters. The bounds come first, so the pointer is only formed
    // for a range inside the file. The sample count comes last, once the bank has been filled, and
    // lets callers use samples[0] without another check.
    return range.offset + range.size <= bytes.size()
        && AudioKit::ParseSoundBank(bytes.data() + range.offset, size_t(range.size), 0, bank) == 0
        && bank.samples.size() == 1;
}

TEST_F(SampleDataBuilderTest, SoundBanksHoldOneSecondOfTheSine)
{
    const std::string folder = Folder("bank");
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    std::vector<SampleSoundBankRange> ranges;
    // Written again only to get the ranges, which are then used on the file the builder wrote.
    // This works because both writes lay the banks out alike.
    ASSERT_TRUE(WriteSampleSoundBanks(Folder("again.resource"), &ranges));
    ASSERT_EQ(3u, ranges.size());
    const std::vector<uint8_t> bytes = FileBytes(folder + "/" + kSampleSoundBankFile);
    // PCM16 within its rounding; Vorbis within what a lossy codec keeps of a sine.
    const double tolerances[] = {1.0 / 32767.0, 0.02, 1.0 / 32767.0};
    // Indexed by bank, like the tolerances: bank 0 is mono PCM16, bank 1 mono Vorbis and bank 2
    // stereo PCM16. A further bank needs an entry in both tables and a new count above.
    const int channels[] = {1, 1, 2};
    for (size_t b = 0; b < ranges.size(); ++b)
    {
        AudioKit::SoundBankInfo bank;
        ASSERT_TRUE(ParseOneSampleBank(bytes, ranges[b], bank)) << "bank " << b;
        const uint8_t* start = bytes.data() + ranges[b].offset;
        const AudioKit::SoundBankSample& sample = bank.samples[0];
        EXPECT_EQ(uint32_t(kSampleSoundBankRate), sample.frequency);
        // As many frames as the rate has in a second, so the length is exactly one second.
        EXPECT_EQ(uint32_t(kSampleSoundBankRate), sample.lengthFrames);
        ASSERT_EQ(channels[b], sample.channels);
        // Tells whether a reference to the Vorbis setup was taken. It stays false for PCM banks,
        // so the release after decoding happens only where there is something to release.
        bool referenced = false;
        if (bank.codec == AudioKit::kBankCodecVorbis)
        {
            ASSERT_EQ(0, AudioKit::AcquireVorbisSetup(start, bank, sample, referenced));
        }
        // The decoder writes interleaved samples, one float per channel for each frame, so the
        // buffer needs frames times channels entries.
        std::vector<float> decoded(size_t(sample.lengthFrames) * size_t(channels[b]));
        ASSERT_EQ(0, AudioKit::DecodeBankSample(start, bank, sample, channels[b], decoded.data()));
        if (referenced)
            AudioKit::ReleaseVorbisSetup(sample.vorbisKey);
        // The encoder's first and last blocks fade; the middle is the sine.
        for (uint32_t i = 2048; i + 2048 < sample.lengthFrames; i += 97)
        {
            // The sine's value at frame i, whose time is i / rate seconds. The loop leaves out
            // 2048 frames at each end and then takes every 97th: 2048, 2145, 2242 and so on.
            const double expected = kSampleSoundBankAmplitude
                * std::sin(2.0 * 3.14159265358979323846 * kSampleSoundBankFrequency * i / kSampleSoundBankRate);
            // Each channel carries the same sine. With interleaving, channel 1 of stereo frame
            // 2048 is float 2048 * 2 + 1 = 4097.
            for (int c = 0; c < channels[b]; ++c)
                ASSERT_NEAR(expected, decoded[size_t(i) * size_t(channels[b]) + size_t(c)], tolerances[b])
                    << "bank " << b << ", frame " << i << ", channel " << c;
        }
    }
}

// The game's sounds are sines made here: the music, the jump cue, the ten UI tones, the menus'
// music and the results' jingle, each a mono PCM16 bank of its own length in the tone file.
TEST_F(SampleDataBuilderTest, ToneBanksHoldTheGamesSines)
{
    const std::vector<SampleTone> tones = SampleGameTones();
    // The jingle is the last tone, so its index plus one is the number of tones. A tone added
    // after it must change this line.
    ASSERT_EQ(tones.size(), size_t(kSampleToneJingle + 1));
    std::vector<SampleSoundBankRange> ranges;
    const std::string path = Folder("tones.resource");
    ASSERT_TRUE(WriteSampleToneBanks(path, tones, ranges));
    ASSERT_EQ(ranges.size(), tones.size());
    const std::vector<uint8_t> bytes = FileBytes(path);
    for (size_t b = 0; b < ranges.size(); ++b)
    {
        AudioKit::SoundBankInfo bank;
        ASSERT_TRUE(ParseOneSampleBank(bytes, ranges[b], bank)) << "bank " << b;
        const uint8_t* start = bytes.data() + ranges[b].offset;
        const AudioKit::SoundBankSample& sample = bank.samples[0];
        ASSERT_EQ(1, sample.channels);
        // The length is rounded to the nearest whole frame: half a second at 48000 frames a
        // second, for example, would be 24000.
        EXPECT_EQ(uint32_t(std::lrint(tones[b].seconds * kSampleSoundBankRate)), sample.lengthFrames) << "bank " << b;
        std::vector<float> decoded(sample.lengthFrames);
        ASSERT_EQ(0, AudioKit::DecodeBankSample(start, bank, sample, 1, decoded.data()));
        // Starts at frame 0 and runs to the end, unlike the check with the Vorbis bank, because
        // PCM has no fading blocks. The tolerance is one PCM16 step.
        for (uint32_t i = 0; i < sample.lengthFrames; i += 37)
        {
            const double expected = kSampleSoundBankAmplitude
                * std::sin(2.0 * 3.14159265358979323846 * tones[b].frequency * i / kSampleSoundBankRate);
            ASSERT_NEAR(expected, decoded[i], 1.0 / 32767.0) << "bank " << b << ", frame " << i;
        }
    }
}

// Every class the program registers stores a tree whose root names a type: a class without a
// transfer of its own (the delayed-call manager, for one) is stored under its base's root.
TEST_F(SampleDataBuilderTest, EveryEngineClassGeneratesATreeWithANamedRoot)
{
    // No data is built here. The session is opened only for the classes it registers, and the
    // folder it is given holds nothing.
    SampleDataSession session(Folder("classes").c_str());
    dynamic_array<int> classIDs(kMemTempAlloc);
    Object::ListDerivedClasses(Object::kClassID, classIDs, true);
    ASSERT_FALSE(classIDs.empty());
    int checked = 0;
    for (int classID : classIDs)
    {
        // Classes that cannot be made on their own give null and are skipped; the count at the end
        // makes sure that this does not apply to nearly all.
        Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
            continue;
        TypeTree tree;
        EXPECT_TRUE(GenerateTypeTree(*object, tree, 0)) << Object::ClassNameOf(classID);
        EXPECT_STRNE(tree.Root().Type(), "") << Object::ClassNameOf(classID);
        EXPECT_STREQ(tree.Root().Name(), "Base") << Object::ClassNameOf(classID);
        // Destroyed at once, since no reader is here to clear the instance map before the session
        // ends.
        DestroyObjectNow(object);
        ++checked;
    }
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(gLog.empty()) << gLog.front();

    Object* delayedCalls
        = Object::CreateByClassID(Object::ClassIDOf("DelayedCallManager"), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(delayedCalls, nullptr);
    TypeTree tree;
    ASSERT_TRUE(GenerateTypeTree(*delayedCalls, tree, 0));
    EXPECT_STREQ(tree.Root().Type(), "GlobalGameManager");
    // The delayed-call manager adds no fields, so its tree is the base's root with no children.
    EXPECT_TRUE(tree.Root().FirstChild().IsNull());
    DestroyObjectNow(delayedCalls);
}

namespace
{
// Uploads 2D textures into GL through the back end's upload, one GL texture per texture id.
class SampleGLDevice : public RecordingGfxDevice
{
public:
    // Presents itself as an ES 3 device. The GL interface is held by reference and must outlive
    // the device, so the test declares it first.
    explicit SampleGLDevice(GLInterfaceGLES& gl)
        : RecordingGfxDevice(kGfxRendererOpenGLES3x)
        , m_GL(gl)
    {
    }
    void UploadTexture2D(int32_t textureID, int, const uint8_t* data, size_t size, int width, int height, int format,
        int mipCount, uint32_t, int colorSpace) override
    {
        GLuint& name = textures[textureID];
        // A map entry starts at 0, which GL does not hand out as a texture name, so 0 means that
        // none has been made yet. A later upload to the same id goes into the same GL texture.
        if (name == 0)
            name = m_GL.GenTexture();
        // Counts only uploads that report a result above zero, so the test's counters show
        // successful uploads and not mere calls.
        if (UploadTextureGLES(
                m_GL, nullptr, name, 2, format, data, size, 0, width, height, 1, mipCount, colorSpace == 1)
            > 0)
            ++uploads[textureID];
    }
    void DeleteTexture(int32_t textureID) override
    {
        const auto found = textures.find(textureID);
        if (found == textures.end())
            return;
        m_GL.DeleteTexture(found->second);
        // Forgetting the name makes a later upload to this id generate a new texture instead of
        // using a deleted one. An id that was never uploaded is ignored, and the upload count is
        // kept.
        textures.erase(found);
    }
    std::map<int32_t, GLuint> textures;
    std::map<int32_t, int> uploads;

private:
    GLInterfaceGLES& m_GL;
};

// GL ES cannot read a texture back directly, so the texture is attached to a temporary framebuffer
// and its largest level is read from there.
void ExpectSamplePatternInGL(GLInterfaceGLES& gl, GLuint texture)
{
    const GLEntryPointsGLES& f = gl.gl;
    GLuint framebuffer = 0;
    f.glGenFramebuffers(1, &framebuffer);
    f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(f.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    // Four bytes per texel. Each row is therefore a multiple of four bytes long, and GL's default
    // row alignment of four adds no padding.
    std::vector<uint8_t> pixels(kSampleTextureSize * kSampleTextureSize * 4);
    f.glReadPixels(0, 0, kSampleTextureSize, kSampleTextureSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f.glDeleteFramebuffers(1, &framebuffer);
    // The calls above went straight to GL, past whatever state the interface remembers. The reset
    // brings the two back in step before the engine uses the interface again.
    gl.ResetState(GLContextRecordGLES {});
    for (int y = 0; y < kSampleTextureSize; ++y)
        for (int x = 0; x < kSampleTextureSize; ++x)
        {
            uint8_t expected[4];
            SampleTexturePixel(x, y, expected);
            // Row 0 of the read is the first row that was uploaded, so the texels compare in the
            // same order with no vertical flip.
            const uint8_t* pixel = pixels.data() + (y * kSampleTextureSize + x) * 4;
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(pixel[k], expected[k]) << "texel (" << x << ", " << y << ") channel " << k;
        }
}
} // namespace

// The shared assets' test pattern uploads on Mesa and reads back as written; made non-readable,
// it reads itself from its file again when a quality change reloads the textures.
TEST_F(SampleDataBuilderTest, SampleTextureUploadsOnMesaAndReloadsFromItsFileAfterAQualityChange)
{
    // A machine without a usable EGL skips the test here, before any global has been changed.
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    const std::string folder = Folder("data");
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    // Made after the context, because its entry points need a current one.
    GLInterfaceGLES gl;
    ASSERT_TRUE(gl.Init(2));
    gl.ResetState(GLContextRecordGLES {});
    SampleGLDevice device(gl);
    // The engine's globals now point at an object on this function's stack, so they must be
    // cleared before the function ends.
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    {
        // The scope makes the reader destroy the texture while the device is still set, so the
        // texture's deletion reaches a live device.
        SampleDataReader reader(folder);
        Texture2D* texture
            = Object::DynamicCast<Texture2D>(SampleDataReader::Load(kSampleSharedAssetsFile, kSampleTexturePathID));
        ASSERT_NE(texture, nullptr);
        const int32_t id = texture->GetTextureID();
        ASSERT_NE(id, 0);
        EXPECT_EQ(device.uploads[id], 1);
        ExpectSamplePatternInGL(gl, device.textures[id]);

        // With the flag off, the upload lets go of the copy in memory, and the line after it
        // confirms that. From then on the file is the only source of the pixels.
        texture->m_IsReadable = false;
        texture->UploadTexture(true);
        ASSERT_EQ(texture->GetTextureData(), nullptr);
        // Zeroed so that the count below covers the quality change alone.
        device.uploads[id] = 0;
        // The limit goes to 1 and back to 0, and the pair must cause exactly one upload. It ends
        // at 0, so the texture is at full size again for the read-back.
        Texture::SetTextureQualityLimit(1, true);
        Texture::SetTextureQualityLimit(0, false);
        EXPECT_EQ(device.uploads[id], 1);
        ASSERT_NE(device.textures[id], 0u);
        ExpectSamplePatternInGL(gl, device.textures[id]);
    }
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    // The capabilities are process-wide too; they go back to their defaults for the tests that
    // follow.
    GetGraphicsCaps() = GraphicsCaps {};
}

// A reader that knows nothing of the engine's classes walks every stored object through its
// file's stored trees alone and must land exactly on the object's end. Behaviours are stored
// under their own script's record, which names the script and carries the hash the build
// settings expect for it.
TEST_F(SampleDataBuilderTest, EveryStoredObjectWalksThroughItsFilesTreesToItsExactEnd)
{
    // Opens each file twice over: as a bare SerializedFile for the walk, and through the reader
    // for the scripts and build settings that the walk is compared with.
    const std::string folder = Folder("data");
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    SampleDataReader reader(folder);
    BuildSettings* settings
        = Object::DynamicCast<BuildSettings>(SampleDataReader::Load(kSampleGlobalManagersFile, kBuildSettingsSlot + 1));
    ASSERT_NE(settings, nullptr);

    // The default resources file is added because it stores trees and a behaviour of its own. The
    // game scenes' files are not in the list, so their behaviours do not enter the count at the
    // end.
    std::vector<std::string> names(std::begin(kSerializedFiles), std::end(kSerializedFiles));
    names.push_back(kSampleDefaultResourcesFile);
    size_t behaviours = 0;
    for (const std::string& name : names)
    {
        SerializedFile* file = SerializedFile::Create();
        ASSERT_EQ(
            file->InitializeRead((folder + "/" + name).c_str(), ResourceImageGroup {}, 7168, 0, 0, ~uint64_t(0)), 0)
            << name;
        ASSERT_TRUE(file->HasTypeTrees()) << name;
        // Type ids have meaning only within one file, so the map starts empty for each.
        std::map<int32_t, Hash128> scriptOfRecord;
        for (const ObjectInfo& info : file->GetObjects())
        {
            const TypeRecord* record = file->FindTypeRecord(info.typeID);
            ASSERT_TRUE(record != nullptr && record->tree != nullptr) << name << " path id " << info.pathID;
            TypeTreeReadTransfer walk(
                record->tree->Root(), *file->GetReader(), info.byteStart, info.byteSize, 0, kMemTempAlloc);
            // Equality catches both directions: a smaller number means the tree misses fields at
            // the end of the object, a larger one that it describes more than was stored.
            EXPECT_EQ(walk.MeasureStoredObject(), info.byteSize)
                << name << " path id " << info.pathID << " (" << record->tree->Root().Type() << ")";

            if (info.classID != MonoBehaviour::kClassID)
            {
                // The sign of the type id separates the two kinds of record: zero or above for
                // engine classes, negative for behaviours.
                EXPECT_GE(info.typeID, 0) << name << " path id " << info.pathID;
                continue;
            }
            ++behaviours;
            ASSERT_LT(info.typeID, 0) << name << " path id " << info.pathID;
            // Both ends are checked before the index is used. A failure here ends the test, since
            // no script can be named without it.
            ASSERT_GE(info.scriptTypeIndex, 0);
            ASSERT_LT(size_t(info.scriptTypeIndex), file->GetScriptTypes().size());
            const ScriptTypeRef& reference = file->GetScriptTypes()[size_t(info.scriptTypeIndex)];
            // Index 0 means the file itself, which is what allows the script to be loaded from
            // `name` by its path id below.
            ASSERT_EQ(reference.localSerializedFileIndex, 0) << "the scene stores its scripts itself";
            auto* script = Object::DynamicCast<MonoScript>(SampleDataReader::Load(name.c_str(), reference.pathID));
            ASSERT_NE(script, nullptr) << name << " path id " << info.pathID;
            EXPECT_EQ(record->scriptID, ComputeScriptTypeID(*script)) << script->GetScriptClassName().c_str();
            EXPECT_TRUE(record->typeHash.IsValid());
            EXPECT_EQ(record->typeHash, settings->GetScriptHash(record->scriptID))
                << script->GetScriptClassName().c_str();
            // One record per script: the same record for the same script, another for another.
            for (const auto& [typeID, scriptID] : scriptOfRecord)
                EXPECT_EQ(typeID == info.typeID, scriptID == record->scriptID) << script->GetScriptClassName().c_str();
            // Entered after the comparison with the earlier records. If -1 stands for script A and
            // -2 for script B, a behaviour with -1 and A passes, while -3 with A fails because one
            // script would have two records.
            scriptOfRecord[info.typeID] = record->scriptID;
        }
        file->Release();
    }
    // The player's, the three crates' and the world's object pool; the UI sound bank; the catalog,
    // its worlds and levels; the language settings, the key list and the two string tables; the
    // built-in GUI skin.
    size_t levels = 0;
    // Worlds and levels are counted from the catalog, so the expected total follows when one is
    // added; the plain numbers below must be changed by hand.
    for (std::span<const SampleLevel> world : GetSampleCatalogWorlds())
        levels += world.size();
    EXPECT_EQ(behaviours, 5u + 1u + 1u + GetSampleCatalogWorlds().size() + levels + 4u + 1u);
}

// For Runtime/MeshRendering/Tests/MeshStreamReader.py, whose reader of the stored mesh format
// decodes the quad of the shared assets: the file as written, then the quad as the engine reads
// it back.
TEST_F(SampleDataBuilderTest, PrintSampleQuadForTheOutsideReader)
{
    const std::string folder = Folder("data");
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    const std::string file = ReadBytes(folder + "/" + kSampleSharedAssetsFile);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(file.size() * 2);
    // The bytes must be unsigned, or values from 0x80 up would shift to a negative index. 0xAF
    // gives 0xAF >> 4 = 10, which is 'a', and 0xAF & 15 = 15, which is 'f'.
    for (unsigned char byte : file)
    {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    std::printf("SAMPLE-FILE %s\n", hex.c_str());

    SampleDataReader reader(folder);
    Mesh* mesh = Object::DynamicCast<Mesh>(SampleDataReader::Load(kSampleSharedAssetsFile, kSampleQuadMeshPathID));
    ASSERT_NE(mesh, nullptr);
    std::printf("SAMPLE-NAME %s\n", mesh->GetName());
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    mesh->GetVertices(positions);
    std::printf("SAMPLE-POSITIONS");
    // Nine significant digits are enough to bring any 32-bit float back exactly, so the outside
    // reader can compare without a tolerance.
    for (const Vector3f& v : positions)
        std::printf(" %.9g %.9g %.9g", v.x, v.y, v.z);
    dynamic_array<float> uvs(kMemTempAlloc);
    mesh->GetUVs(0, uvs, 2);
    // The line break comes first because it ends the line of positions, which was printed piece by
    // piece; the indices do the same for this one.
    std::printf("\nSAMPLE-UV0");
    for (float uv : uvs)
        std::printf(" %.9g", uv);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetIndices(indices, 0);
    std::printf("\nSAMPLE-INDICES");
    for (uint32_t index : indices)
        std::printf(" %u", index);
    std::printf("\n");
}

// The whole-file fuzz seeds hold the shared assets in both byte orders; the big-endian copy's
// quad (its index and vertex bytes swapped too) reads back as the builder wrote it.
TEST_F(SampleDataBuilderTest, TheBigEndianSeedsQuadReadsAsWritten)
{
    // Plain vectors, because the engine's mesh is destroyed with the reader, and two quads read
    // from two folders have to be compared afterwards.
    struct Quad
    {
        std::vector<float> positions, uvs;
        std::vector<uint32_t> indices;
    };
    // Opens a reader for each call, so that one folder's session is over before the next begins. A
    // failed assertion only leaves the lambda, with the quad still empty.
    const auto readQuad = [](const std::string& folder, Quad& quad)
    {
        SampleDataReader reader(folder);
        Mesh* mesh = Object::DynamicCast<Mesh>(SampleDataReader::Load(kSampleSharedAssetsFile, kSampleQuadMeshPathID));
        ASSERT_NE(mesh, nullptr) << folder;
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        mesh->GetVertices(positions);
        for (const Vector3f& v : positions)
            quad.positions.insert(quad.positions.end(), {v.x, v.y, v.z});
        dynamic_array<float> uvs(kMemTempAlloc);
        mesh->GetUVs(0, uvs, 2);
        quad.uvs.assign(uvs.begin(), uvs.end());
        dynamic_array<uint32_t> indices(kMemTempAlloc);
        mesh->GetIndices(indices, 0);
        quad.indices.assign(indices.begin(), indices.end());
    };
    const std::string written = Folder("data");
    ASSERT_TRUE(BuildSampleData(written.c_str(), SampleDataOptions {}));
    Quad expected;
    readQuad(written, expected);
    // Four vertices of three floats. This also stops the test if the first read failed, since two
    // empty quads would compare equal below.
    ASSERT_EQ(expected.positions.size(), 12u);

    const std::string swapped = Folder("big-endian");
    fs::create_directories(swapped);
    // The folder holds just this one file, which is enough to load the quad. The seed is a stored
    // copy and not built here, so it must be made anew whenever the builder's quad changes.
    fs::copy_file(std::string(RADIR_SERIALIZATION_CORPUS) + "/SerializedFile/sample-sharedassets0.assets-be",
        swapped + "/" + kSampleSharedAssetsFile);
    Quad read;
    readQuad(swapped, read);
    // Exact comparison is right for floats here: only the byte order differs between the two
    // files, not the values.
    EXPECT_EQ(read.positions, expected.positions);
    EXPECT_EQ(read.uvs, expected.uvs);
    EXPECT_EQ(read.indices, expected.indices);
}

// Every kind of scenery part builds in a level (one of each, every motion once), and a part the
// builder cannot use stops the build with a message naming the level and the fault.
TEST_F(SampleDataBuilderTest, EachSceneryPartBuildsAndABadOneStopsTheBuild)
{
    // The level descriptions are copied, so the edits below do not touch the originals, and the
    // builder is pointed at the copies.
    const fs::path levels = Folder("levels");
    fs::create_directories(levels);
    for (const fs::directory_entry& entry : fs::directory_iterator(SampleLevelDescriptionFolder()))
        if (entry.path().extension() == ".json")
            fs::copy_file(entry.path(), levels / entry.path().filename());
    const std::string plain = ReadBytes(levels / "Level1_1.json");
    // Writes the level with the given parts added to its list and builds from it. Each call starts
    // from the text read above, so parts of earlier calls do not pile up.
    const auto buildWith = [&](const std::vector<std::string>& parts)
    {
        // Cuts the text at its last closing bracket, which must be that of the parts list, then
        // adds the parts and closes list and object again: [A]} becomes [A, P]}. The comma goes
        // before each part, so the level must already have at least one.
        std::string level = plain.substr(0, plain.rfind(']'));
        for (const std::string& part : parts)
            level += ", " + part;
        std::ofstream(levels / "Level1_1.json", std::ios::trunc) << level << "]}";
        gLog.clear();
        SampleDataOptions options;
        // The options keep only a pointer to this text, so it needs a variable that lives until
        // the build returns.
        const std::string folder = levels.string();
        options.levelDescriptions = folder.c_str();
        return BuildSampleData(Folder("data").c_str(), options);
    };
    const std::vector<std::string> everyKind = {
        R"({"kind": "scenery", "motion": "sineBob", "x": 2, "y": 3})",
        R"({"kind": "scenery", "motion": "circle", "x": 3, "y": 3, "radius": 1, "shape": "disc"})",
        R"({"kind": "scenery", "motion": "drift", "x": 4, "y": 3, "velocity": [1, 0], "colour": [0.5, 0.5, 0.6]})",
        R"({"kind": "scenery", "motion": "wave", "x": 5, "y": 3, "amplitude": [0, 1]})",
        R"({"kind": "scenery", "motion": "dropIn", "x": 6, "y": 3, "offset": [0, 3]})",
        R"({"kind": "scenery", "motion": "faceCamera", "x": 7, "y": 3})",
        R"({"kind": "scenery", "motion": "lookAt", "x": 8, "y": 3})",
        R"({"kind": "scenery", "motion": "tilt", "x": 9, "y": 3})",
        R"({"kind": "scenery", "motion": "spring", "x": 10, "y": 3, "offset": [-1, 2], "sleep": true})",
        R"({"kind": "scenery", "motion": "musicBounce", "x": 11, "y": 3})",
        R"({"kind": "scenery", "motion": "sampleBar", "x": 12, "y": 3})",
        R"({"kind": "backdrop", "offset": [4, 3]})",
        R"({"kind": "tapShake"})",
        R"({"kind": "tapSpawner", "x": 13, "y": 3})",
        R"({"kind": "chain", "x": 14, "y": 2, "top": 4, "amplitude": [1, 0]})",
        R"({"kind": "recycler", "y": 0, "colours": [[0.4, 0.4, 0.5], [0.5, 0.4, 0.4]]})",
        R"({"kind": "spawnInPlace", "x": 15, "y": 3, "angle": 10})",
        R"({"kind": "styleSign", "x": 16, "y": 3, "colours": [[0.4, 0.4, 0.5], [0.5, 0.4, 0.4]]})",
    };
    EXPECT_TRUE(buildWith(everyKind)) << (gLog.empty() ? "" : gLog.back());
    for (const std::string& part : everyKind)
    {
        // The searched text is 9 characters long, so `kind` is where the value begins, and the
        // value runs to the next quote: the part for the chain gives "chain". The parts must
        // therefore keep exactly one space after the colon.
        const size_t kind = part.find("\"kind\": \"") + 9;
        EXPECT_TRUE(IsSampleSceneryPart(part.substr(kind, part.find('"', kind) - kind))) << part;
    }

    struct Case
    {
        const char* part;
        const char* fault;
    };
    // Each part has one fault and is otherwise complete, so the message can only be about that.
    // The chain with top 2 and y 2 shows that equal heights are refused as well, and the misspelt
    // last kind that a kind must match in full and not just by its beginning.
    const Case cases[] = {
        {R"({"kind": "scenery", "motion": "spin", "x": 2, "y": 3})", "no motion 'spin'"},
        {R"({"kind": "scenery", "x": 2, "y": 3})", "'motion' is missing"},
        {R"({"kind": "scenery", "motion": "sineBob", "y": 3})", "'x' is missing"},
        {R"({"kind": "scenery", "motion": "sineBob", "x": 2, "y": 3, "shape": "star"})", "no shape 'star'"},
        {R"({"kind": "scenery", "motion": "circle", "x": 2, "y": 3})", "'radius' is missing"},
        {R"({"kind": "scenery", "motion": "drift", "x": 2, "y": 3, "velocity": [1]})", "'velocity' is not a pair"},
        {R"({"kind": "scenery", "motion": "spring", "x": 2, "y": 3})", "'offset' is not a pair"},
        {R"({"kind": "backdrop"})", "'offset' is not a pair"},
        {R"({"kind": "tapSpawner", "x": 13})", "'y' is missing"},
        {R"({"kind": "chain", "x": 14, "y": 2, "top": 2, "amplitude": [1, 0]})", "needs its 'top' above the lamp"},
        {R"({"kind": "chain", "x": 14, "y": 2, "top": 4})", "'amplitude' is not a pair"},
        {R"({"kind": "recycler", "y": 0, "colours": []})", "needs a list of 'colours'"},
        {R"({"kind": "recycler", "y": 0, "colours": [[1, 1]]})", "'colour' is not three numbers"},
        {R"({"kind": "styleSign", "x": 16, "y": 3, "colours": [[0.4, 0.4, 0.5]]})", "needs two 'colours'"},
        {R"({"kind": "sceneryy", "x": 16, "y": 3})", "no part kind 'sceneryy'"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.part);
        EXPECT_FALSE(buildWith({entry.part}));
        // The level's name and the fault are looked for separately, and any message of this build
        // may hold them; the log was emptied when the build began.
        EXPECT_TRUE(Logged("Level1_1: ")) << (gLog.empty() ? "nothing logged" : gLog.back());
        EXPECT_TRUE(Logged(entry.fault)) << (gLog.empty() ? "nothing logged" : gLog.back());
    }
}
