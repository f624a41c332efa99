/*
 * The shared ground for tests that play a level: it adds the engine modules a level needs,
 * replaces effect natives with recorders, and moves frames and touches along. The modules are
 * handed over during static initialisation; each test then starts a level with empty logs and ends
 * it afterwards. Recorders turn emits, animations and triggers into entries of the game log, which
 * tests compare or count. Touches are stamped from a clock that advances with the frames, so input
 * and game time stay in step.
 */
#include "Game/Tests/PlayLevel.h"

#include "Game/Play/Runner/RunnerController.h"
#include "Game/Tests/GameTestScripts.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/Scripting/TextBindingCalls.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Platform/iOS/Services/Notifications/NotificationBindings.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <algorithm>

namespace GameTests
{
namespace
{
// 2D physics, the host's touch and screen queries, the notification natives, audio (the music's sources and the level
// meter run on the real mixer) and fonts (the head-up display's texts) join the test program's engine.
void StartLevelModules()
{
    LevelBuilder::RegisterLevelModules();
    CreatePhysics2DManager();
    RegisterAudio();
    CreateAudioModule();
    using TextRenderingPrivate::Font;
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, &Font::InitializeClass, nullptr, &Font::CleanupClass);
    RegisterTextBindingCalls();
    // The title screen and the news bridge read the received push notifications.
    RegisterNotificationInternalCalls();
}

// Takes the modules down in the opposite order to their creation: audio first, then physics.
void StopLevelModules()
{
    DestroyAudioModule();
    DestroyPhysics2DManager();
}

// The initialiser is run for its side effect. It only hands over the two functions and starts
// nothing itself; the value is not read, hence the attribute.
[[maybe_unused]] const bool s_Modules = []
{
    ScriptApiTests::SetProgramEngineModules(&StartLevelModules, &StopLevelModules);
    return true;
}();

void RecordEmit(RadirEngine::ParticleSystem*, int32_t count)
{
    GameLog().push_back("emit:" + std::to_string(count));
}

// Logs the same "emit:" entry as a plain emit and also keeps a copy of the parameters, which tests
// can inspect and which makes the system count as alive.
void RecordEmitWithParams(RadirEngine::ParticleSystem*, RadirEngine::ParticleSystemEmitParams* params, int32_t count)
{
    GameLog().push_back("emit:" + std::to_string(count));
    PlayLevelTest::EmittedParams().push_back(*params);
}

// A recorded system is alive once anything was emitted with parameters.
bool AnswerAlive(RadirEngine::ParticleSystem*)
{
    return !PlayLevelTest::EmittedParams().empty();
}

// Reports success, as if the default animation had started; the play mode is ignored.
bool RecordPlayAnimation(RadirEngine::Animation*, int32_t)
{
    GameLog().push_back("animation:play");
    return true;
}

void RecordTrigger(RadirEngine::Animator*, managed::String* name)
{
    GameLog().push_back("trigger:" + (name != nullptr ? name->ToUTF8() : std::string("null")));
}
} // namespace

// Registers the recorders once for the whole program, however many tests call it, through the
// static's one-time initialisation. They stay in place for later tests too.
void PlayLevelTest::RegisterEffectRecorders()
{
    static const bool registered = []
    {
        using managed::InternalCalls::Add;
        Add("RadirEngine.ParticleSystem::INTERNAL_CALL_Emit(RadirEngine.ParticleSystem,System.Int32)",
            reinterpret_cast<const void*>(&RecordEmit));
        Add("RadirEngine.ParticleSystem::Internal_Emit(RadirEngine.ParticleSystem/EmitParams&,System.Int32)",
            reinterpret_cast<const void*>(&RecordEmitWithParams));
        Add("RadirEngine.ParticleSystem::Internal_IsAlive(RadirEngine.ParticleSystem)",
            reinterpret_cast<const void*>(&AnswerAlive));
        Add("RadirEngine.Animation::PlayDefaultAnimation(RadirEngine.PlayMode)",
            reinterpret_cast<const void*>(&RecordPlayAnimation));
        Add("RadirEngine.Animator::SetTriggerString(System.String)", reinterpret_cast<const void*>(&RecordTrigger));
        return true;
    }();
    (void)registered;
}

// One list for the recorders and the tests, handed out by reference. SetUp empties it, so emits do
// not carry over from one test to the next.
std::vector<RadirEngine::ParticleSystemEmitParams>& PlayLevelTest::EmittedParams()
{
    static std::vector<RadirEngine::ParticleSystemEmitParams> emitted;
    return emitted;
}

void PlayLevelTest::SetUp()
{
    GameTest::SetUp();
    StartLevel();
    // Cleared only after the level has started, so that entries made during the start do not show
    // up in the test.
    GameLog().clear();
    EmittedParams().clear();
}

void PlayLevelTest::TearDown()
{
    EndLevel();
    GameTest::TearDown();
}

// Counts entries equal to the whole text: asking for "emit:1" does not count "emit:12".
int PlayLevelTest::Logged(const std::string& entry)
{
    return int(std::count(GameLog().begin(), GameLog().end(), entry));
}

// Adds a listener to the runner the level builder makes, so a death shows up in the log.
PlayLevelTest::Runner PlayLevelTest::MakeRunner(float x, float y, float acceleration)
{
    Runner runner = LevelBuilder::MakeRunner(x, y, acceleration);
    runner.controller->add_Died(PlayListener::Handler<Game::RunnerController::DiedHandler>("died", "OnSender", 2));
    return runner;
}

// In each step the touch clock moves first, then input is processed, then the frame runs, so
// scripts see the input of their own frame.
void PlayLevelTest::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_TouchClock += 0.02;
        ProcessInputFrame();
        m_Frames->Frame(0.02);
    }
}

// Pixels with y up become view points with y down.
PlatformTouchRef PlayLevelTest::Press(float x, float y)
{
    PlatformTouchRef touch = std::make_shared<PlatformTouch>();
    touch->view = &m_View;
    touch->phase = kTouchPhaseBegan;
    // The previous position equals the current one, so a new touch starts without any movement.
    touch->x = touch->previousX = x * m_View.width / float(LevelScreen::kWidth);
    // Flips the axis: on a screen 400 pixels high, y 100 becomes 0.75 of the view's height,
    // counted from the top.
    touch->y = touch->previousY = (1.0f - y / float(LevelScreen::kHeight)) * m_View.height;
    touch->timestamp = m_TouchClock;
    // Added before the event is processed, because the list passed along holds all touches that
    // are down, the new one included.
    m_Down.push_back(touch);
    ProcessTouchEvent({touch}, m_Down);
    return touch;
}

// Ends the touch where it is. It is erased only after the event, so the list passed along still
// holds the touch that is ending.
void PlayLevelTest::Lift(const PlatformTouchRef& touch)
{
    touch->phase = kTouchPhaseEnded;
    touch->timestamp = m_TouchClock;
    ProcessTouchEvent({touch}, m_Down);
    std::erase(m_Down, touch);
}
} // namespace GameTests
