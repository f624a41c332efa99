/*
 * Checks how listeners and sources get their position and velocity, and which listener the manager
 * uses when there are several. Objects are moved through their transforms, then a frame or a fixed
 * update is run and the result is read from the listener or from the kit channel. A substitute
 * body component, registered under the rigid body's class id, makes an object count as physical. A
 * replacement physics module supplies a velocity that cannot be mistaken for one derived from
 * movement.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/Channel.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/Tests/GravityOnlyPhysics.h"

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

// The initializer runs before the tests start, so the class callbacks are known by the time a test
// adds the component. The variable exists only to trigger it.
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
    // The object is placed before the listener is added, so the listener starts at (3, 4, 5) and
    // its arrival there does not count as movement from the origin.
    ear.GetTransform()->SetLocalPosition(Vector3f(3, 4, 5));
    AudioListener& listener = AddComponent<AudioListener>(ear);
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, 0), listener.GetLastVelocity()));
    EXPECT_TRUE(VectorsNear(Vector3f(3, 4, 5), listener.GetPosition()));

    // Without a running step the inverse step time is 1.
    ear.GetTransform()->SetLocalPosition(Vector3f(4, 4, 3));
    Frame();
    // (4, 4, 3) minus (3, 4, 5) is (1, 0, -2), multiplied by an inverse step time of 1.
    EXPECT_TRUE(VectorsNear(Vector3f(1, 0, -2), listener.GetLastVelocity()));
    EXPECT_TRUE(VectorsNear(Vector3f(4, 4, 3), listener.GetPosition()));
}

TEST_F(AudioListenerTest, RigidbodyOnAnyAncestorSelectsTheFixedStep)
{
    Radir::GameObject& body = MakeGameObject("Body");
    AddComponent<ListenerTestRigidbody>(body);
    Radir::GameObject& head = MakeGameObject("Head");
    // The head has no body of its own; only its parent does, so the mode has to come from a search
    // up the hierarchy.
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

// A physics module whose every body moves at one velocity, noting which body it was asked about.
class MovingBodyPhysics : public GravityOnlyPhysics
{
public:
    // The body is used for its address alone: it is cast back to a component for comparison, and
    // its contents are never touched as a Rigidbody. A later query overwrites the noted one.
    Vector3f GetRigidbodyVelocity(Rigidbody& body) override
    {
        asked = reinterpret_cast<Radir::Component*>(&body);
        return Vector3f(0.0f, -7.0f, 0.0f);
    }
    Radir::Component* asked = nullptr;
};

// The two velocities lie on different axes. The body reports -7 along y while the transform moves
// along z, so the components heard show which of the two was used.
TEST_F(AudioListenerTest, ASourceOnABodyHearsTheBodysVelocityAndOneBelowItTheMovement)
{
    MovingBodyPhysics physics;
    SetIPhysics(&physics);
    Radir::GameObject& falling = MakeGameObject("Falling");
    ListenerTestRigidbody& body = AddComponent<ListenerTestRigidbody>(falling);
    AudioSource& onBody = AddComponent<AudioSource>(falling);
    onBody.SetClip(&MakeClip());
    AudioSource& below = MakeSource(&MakeClip());
    below.GetGameObject().GetTransform()->SetParent(falling.GetTransform(), kSetParentKeepLocalPose);
    for (AudioSource* source : {&onBody, &below})
    {
        // Looping keeps the clips from running out before the channels are read.
        source->SetLoop(true);
        source->Play();
    }
    // A frame runs before the move, so the later step starts from the old position and the source
    // below shows a change along z.
    Frame();
    falling.GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 1.0f));
    m_Manager->FixedUpdate();
    AudioKit::Vector3 heard {};
    onBody.GetMainChannel()->GetKitChannel()->get3DAttributes(nullptr, &heard);
    EXPECT_EQ(physics.asked, &body);
    EXPECT_TRUE(VectorsNear(Vector3f(0.0f, -7.0f, 0.0f), Vector3f(heard.x, heard.y, heard.z)));
    below.GetMainChannel()->GetKitChannel()->get3DAttributes(nullptr, &heard);
    EXPECT_EQ(heard.y, 0.0f) << "a body above is not the source's own: its movement counts";
    EXPECT_NE(heard.z, 0.0f);
    // The module is a local object, so the global pointer to it has to be cleared before it goes
    // out of scope.
    SetIPhysics(nullptr);
}

TEST_F(AudioListenerTest, SourcesHearTheListenerEnabledLast)
{
    AudioListener& first = AddComponent<AudioListener>(MakeGameObject("First"));
    AudioListener& second = AddComponent<AudioListener>(MakeGameObject("Second"));
    EXPECT_EQ(static_cast<AudioElement*>(&second), m_Manager->GetAudioListener());
    // Enabling again counts as the latest enabling: the first listener overtakes the second
    // although it was added earlier. Disabling the second, no longer current, then changes
    // nothing, and with both off the answer is null.
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(static_cast<AudioElement*>(&first), m_Manager->GetAudioListener());
    second.SetEnabled(false);
    EXPECT_EQ(static_cast<AudioElement*>(&first), m_Manager->GetAudioListener());
    first.SetEnabled(false);
    EXPECT_EQ(nullptr, m_Manager->GetAudioListener());
}
} // namespace
