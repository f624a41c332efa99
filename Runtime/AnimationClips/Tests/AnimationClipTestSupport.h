#pragma once

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationClips/Tests/DirectorTestSupport.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <string>
#include <vector>

// A user of motions, as controllers and animators are: linked to their dependents, it notes the
// motion and controller messages it receives ("<name>:OnDidModifyMotion").
class MonoBehaviour;

class MotionUserProbe : public Radir::Component
{
    RADIR_OBJECT_CLASS(MotionUserProbe, Radir::Component, 312)

public:
    MotionUserProbe(MemoryLabel label, ObjectCreationMode mode)
        : Radir::Component(label, mode)
    {
    }
    ObjectLinkList links {this};
    std::string name;
    static std::vector<std::string>& Received();
};

// A whole object's transfers, as the serialized files run them (RunTransfer).
std::vector<uint8_t> WriteObject(Object& object, TransferFlags flags = 0);
template<class Kind> void ReadObject(Object& object, const std::vector<uint8_t>& bytes, TransferFlags flags = 0)
{
    BlockImage image(bytes, 16);
    Kind transfer(flags);
    transfer.SetReader(image.Reader(), 0, bytes.size());
    object.RunTransfer(transfer);
    transfer.End();
}
TypeTree BuildObjectTree(Object& object, TransferFlags flags = 0);
void ReadObjectThroughTree(
    Object& object, const TypeTree& tree, const std::vector<uint8_t>& bytes, TransferFlags flags = 0);

// Registered by the animation clips' test environment before its dispatch table is built.
void RegisterMotionUserProbeMessages();

// Clips and script objects made by a test are destroyed after it.
class AnimationClipTest : public PlayableTest
{
protected:
    void TearDown() override;

    AnimationClip& NewClip(const char* name = "Clip");
    MotionUserProbe& NewUser(const char* name);
    Radir::GameObject& NewGameObject(const char* name);
    // A script component of the class (namespace "AnimationEventTests") on the object.
    MonoBehaviour& AddScript(Radir::GameObject& gameObject, const char* className);
    std::vector<std::string> TakeEvents();

    std::vector<InstanceID> m_Objects; // tests may destroy some themselves
};
