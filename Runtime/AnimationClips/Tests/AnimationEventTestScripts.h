#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Animation/AnimationEvent.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

#include <functional>
#include <string>
#include <vector>

// Script components that animation events call. Each call notes "<class>.<method>:<argument>" in
// the shared log.
namespace AnimationEventTests
{
std::vector<std::string>& EventLog();

enum class Colour : int32_t
{
    kRed = 0,
    kBlue = 1,
};

// A one-step enumerator: its first MoveNext notes "routine:step".
struct EventRoutine : managed::Object
{
    int32_t steps;
    bool MoveNext();
    managed::Object* get_Current() { return nullptr; }
    void Reset() { }
};

struct EventReceiver : RadirEngine::MonoBehaviour
{
    void OnPlain();
    void OnFloat(float value);
    void OnInt(int32_t value);
    void OnString(managed::String* value);
    void OnColour(Colour value);
    void OnEvent(RadirEngine::AnimationEvent* value);
    void OnBehaviour(RadirEngine::MonoBehaviour* value);
    void OnOther(struct OtherReceiver* value);
    void OnTwo(int32_t a, int32_t b);
    void OnStruct(RadirEngine::AnimatorClipInfo value);
    managed::IEnumerator* OnRoutine();
    // Raises System.InvalidOperationException.
    void OnShared();
    // Notes whether immediate destruction is forbidden during the call.
    void OnCheckDestroy();
};

// A second component with one of the same methods.
// Takes over an Animator's root motion and hears its IK passes.
struct RootMover : RadirEngine::MonoBehaviour
{
    void OnAnimatorMove();
    void OnAnimatorIK(int32_t layer);
    // Run by OnAnimatorIK after its note, while set: what a script does to the Animator there.
    static std::function<void()>& IKAction();
};

struct OtherReceiver : RadirEngine::MonoBehaviour
{
    void OnInt(int32_t value);
    void OnShared();
};

// A component whose serialized fields curves drive.
struct AnimatedScript : RadirEngine::MonoBehaviour
{
    float speed;
    bool visible;
    RadirEngine::Transform* target;
    int32_t count;
};

RADIR_MANAGED_TYPE(Colour);
RADIR_MANAGED_TYPE(EventRoutine);
RADIR_MANAGED_TYPE(EventReceiver);
RADIR_MANAGED_TYPE(OtherReceiver);
RADIR_MANAGED_TYPE(AnimatedScript);

extern const managed::ImageDefinition kAnimationEventTestImage;
} // namespace AnimationEventTests
