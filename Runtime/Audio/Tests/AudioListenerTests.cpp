#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Transform.h"

namespace
{
// Stands in for the rigid body class (id 54), which this build does not have.
class ListenerTestRigidbody : public Radir::Component
{
    RADIR_OBJECT_CLASS(ListenerTestRigidbody, Radir::Component, 54)

public:
    ListenerTestRigidbody(MemoryLabel label, ObjectCreationMode mode)
        : Radir::Component(label, mode)
    {
    }
};

const bool gListenerTestRigidbodyRegistered = []
{
    RegisterClassCallbacks(ListenerTestRigidbody::kClassID, &ListenerTestRigidbody::RegisterClass);
    return true;
}();
} // namespace

RADIR_IMPLEMENT_OBJECT_CLASS(ListenerTestRigidbody)

namespace
{
class AudioListenerTest : public AudioSceneFixture
{
};

TEST_F(AudioListenerTest, FirstVelocityIsZeroThenFollowsTheMovement)
{
    Radir::GameObject& ear = MakeGameObject("Ear");
    ear.GetTransform()->SetLocalPosition(Vector3f(3, 4, 5));
    AudioListener& listener = AddComponent<AudioListener>(ear);
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, 0), listener.GetLastVelocity()));
    EXPECT_TRUE(VectorsNear(Vector3f(3, 4, 5), listener.GetPosition()));

    // Without a running step the inverse step time is 1.
    ear.GetTransform()->SetLocalPosition(Vector3f(4, 4, 3));
    Frame();
    EXPECT_TRUE(VectorsNear(Vector3f(1, 0, -2), listener.GetLastVelocity()));
    EXPECT_TRUE(VectorsNear(Vector3f(4, 4, 3), listener.GetPosition()));
}

TEST_F(AudioListenerTest, RigidbodyOnAnyAncestorSelectsTheFixedStep)
{
    Radir::GameObject& body = MakeGameObject("Body");
    AddComponent<ListenerTestRigidbody>(body);
    Radir::GameObject& head = MakeGameObject("Head");
    head.GetTransform()->SetParent(body.GetTransform(), kSetParentKeepLocalPose);
    AudioListener& inBody = AddComponent<AudioListener>(head);
    AudioListener& free = AddComponent<AudioListener>(MakeGameObject("Free"));

    head.GetTransform()->SetLocalPosition(Vector3f(0, 2, 0));
    Frame();
    EXPECT_EQ(AudioListener::kVelocityFixedStep, inBody.GetVelocityUpdateMode());
    EXPECT_EQ(AudioListener::kVelocityFrame, free.GetVelocityUpdateMode());
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, 0), inBody.GetPosition())) << "a frame does not move a fixed-step listener";
    m_Manager->FixedUpdate();
    EXPECT_TRUE(VectorsNear(Vector3f(0, 2, 0), inBody.GetPosition()));
}

TEST_F(AudioListenerTest, SourcesHearTheListenerEnabledLast)
{
    AudioListener& first = AddComponent<AudioListener>(MakeGameObject("First"));
    AudioListener& second = AddComponent<AudioListener>(MakeGameObject("Second"));
    EXPECT_EQ(static_cast<AudioElement*>(&second), m_Manager->GetAudioListener());
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(static_cast<AudioElement*>(&first), m_Manager->GetAudioListener());
    second.SetEnabled(false);
    EXPECT_EQ(static_cast<AudioElement*>(&first), m_Manager->GetAudioListener());
    first.SetEnabled(false);
    EXPECT_EQ(nullptr, m_Manager->GetAudioListener());
}
} // namespace
