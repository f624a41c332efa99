#pragma once

#include "Game/Tests/ProgressTestSupport.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"

#include <cstdint>
#include <map>
#include <string>

namespace GameTests
{
// The animator's parameter natives under their internal-call names (the animator module comes
// later): bools are kept per hash, each set is noted "bool:<hash>:<0|1>" or "bool:<name>:<0|1>"
// in the game log, and a name's hash is its string hash. Triggers note "trigger:<name>" or
// "trigger:<hash>"; floats and layer weights are kept per hash and per layer. Once per process.
void RegisterAnimatorRecorders();
int32_t AnimatorHash(const char* name);
std::map<int32_t, bool>& AnimatorBools();
std::map<int32_t, float>& AnimatorFloats();
std::map<int32_t, float>& AnimatorLayerWeights();
// An animator script object over another component's native object (the animator class is not
// in this program).
RadirEngine::Animator* AnimatorOver(RadirEngine::Component* holder);

// Head-up display and pause tests on a small level with its progress: UI objects made by script
// code, and animators that wrap another component's native object (the animator class is not in
// this program). `Animator.Update` notes "update:<seconds>".
class HudTest : public ProgressTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A UI element under the test's overlay canvas.
    template<class T> T* Ui(const char* name) { return NewUiObject(name)->AddComponent<T>(); }
    RadirEngine::GameObject* NewUiObject(const char* name);
    RadirEngine::Animator* NewAnimator(const char* name);
    // Frames of the given real time each, with the game's time scale as it stands.
    void RealFrames(int count, double seconds = 1.0 / 30.0);
    // Game-log entries starting with the prefix, in order.
    static std::vector<std::string> LoggedWith(const std::string& prefix);

    Radir::GameObject* m_Canvas = nullptr;
};
} // namespace GameTests
