/*
 * Runs whole objects through the serialization transfers for the tests, and cleans up what a test
 * creates. The factory methods record the instance ID of each clip, probe and game object they
 * make, and TearDown destroys those that still exist. Messages to a MotionUserProbe are collected
 * in one list shared by all tests, script calls in another, so both are emptied after each test.
 * WriteObject's bytes can be read back through a tree that BuildObjectTree made with the same
 * flags.
 */
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"

#include "Runtime/AnimationClips/Tests/AnimationEventTestScripts.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"

#include <algorithm>

RADIR_IMPLEMENT_OBJECT_CLASS(MotionUserProbe)

std::vector<std::string>& MotionUserProbe::Received()
{
    static std::vector<std::string> received;
    return received;
}

namespace
{
// One callback serves three messages and tells them apart by ID. The last name is the fallback, so
// a further message registered with this function would also be noted as
// OnDidModifyAnimatorController. The cast to MotionUserProbe holds because registration uses that
// class's ID. A probe named "animator" notes "animator:OnDidModifyMotion".
void RecordMotionMessage(Object* receiver, int messageID, MessageArgument&)
{
    const char* message = messageID == kDidModifyMotion.messageID ? "OnDidModifyMotion"
        : messageID == kDidDeleteMotion.messageID                 ? "OnDidDeleteMotion"
                                                                  : "OnDidModifyAnimatorController";
    MotionUserProbe::Received().push_back(static_cast<MotionUserProbe*>(receiver)->name + ":" + message);
}
} // namespace

std::vector<uint8_t> WriteObject(Object& object, TransferFlags flags)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(flags);
    transfer.SetWriter(writer);
    object.RunTransfer(transfer);
    transfer.Complete();
    // The length is read after Complete, so that the vector is sized for the finished stream.
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

TypeTree BuildObjectTree(Object& object, TransferFlags flags)
{
    TypeTree tree;
    TypeTreeBuildTransfer transfer(tree, flags);
    object.RunTransfer(transfer);
    return tree;
}

void ReadObjectThroughTree(Object& object, const TypeTree& tree, const std::vector<uint8_t>& bytes, TransferFlags flags)
{
    BlockImage image(bytes, 16);
    // The transfer reads through the image's reader, so the image is declared first and is
    // destroyed last.
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), flags);
    object.RunTransfer(transfer);
    transfer.End();
}

void RegisterMotionUserProbeMessages()
{
    RegisterMessageCallback(MotionUserProbe::kClassID, kDidModifyMotion, &RecordMotionMessage, 0);
    RegisterMessageCallback(MotionUserProbe::kClassID, kDidDeleteMotion, &RecordMotionMessage, 0);
    RegisterMessageCallback(MotionUserProbe::kClassID, kDidModifyAnimatorController, &RecordMotionMessage, 0);
}

void AnimationClipTest::TearDown()
{
    // The newest first: components before their game objects.
    std::reverse(m_Objects.begin(), m_Objects.end());
    // IDs are kept instead of pointers because a test may already have destroyed an object. Its ID
    // then yields null and is skipped.
    for (InstanceID id : m_Objects)
    {
        if (Object* object = Object::IDToPointer(id))
            DestroyObjectNow(object);
    }
    m_Objects.clear();
    // Emptied after the loop, since destroying a clip notifies the probes still linked to it and
    // would add new entries.
    MotionUserProbe::Received().clear();
    AnimationEventTests::EventLog().clear();
    PlayableTest::TearDown();
}

AnimationClip& AnimationClipTest::NewClip(const char* name)
{
    auto* clip = static_cast<AnimationClip*>(
        Object::CreateByClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName(name);
    m_Objects.push_back(clip->GetInstanceID());
    return *clip;
}

MotionUserProbe& AnimationClipTest::NewUser(const char* name)
{
    auto* user = static_cast<MotionUserProbe*>(
        Object::CreateByClassID(MotionUserProbe::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    user->name = name;
    m_Objects.push_back(user->GetInstanceID());
    return *user;
}

Radir::GameObject& AnimationClipTest::NewGameObject(const char* name)
{
    Radir::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
    m_Objects.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

MonoBehaviour& AnimationClipTest::AddScript(Radir::GameObject& gameObject, const char* className)
{
    CoreString error;
    ScriptingClassPtr klass = ScriptingClassFromName("", "AnimationEventTests", className);
    EXPECT_NE(klass, nullptr) << className;
    // The component is not recorded in m_Objects; it is left to go with its game object.
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
    EXPECT_NE(behaviour, nullptr) << error.c_str();
    return *behaviour;
}

std::vector<std::string> AnimationClipTest::TakeEvents()
{
    std::vector<std::string> events;
    // The swap leaves the shared log empty, so each call returns just what was noted since the
    // previous one.
    events.swap(AnimationEventTests::EventLog());
    return events;
}
