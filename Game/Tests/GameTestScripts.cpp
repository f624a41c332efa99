/*
 * Implements the script classes the game's tests use and registers them as an image of their own.
 * Most of them are recorders: a callback turns its arguments into one line of text and appends it
 * to GameLog, which the tests then compare. RegisterGameTestImages registers the game first, then
 * this image, then the native answer for the device generation. A static initializer at the end
 * hands that function to the test environment before main runs.
 */
#include "Game/Tests/GameTestScripts.h"

#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <sstream>

namespace GameTests
{
namespace
{
// Process-wide, so a test that changes it has to set it back to 0.
int32_t s_Generation = 0;

// Bound as an internal call through an untyped pointer, so the compiler does not check its
// signature against the script side.
int32_t TestDeviceGeneration()
{
    return s_Generation;
}
} // namespace

// The log is built on first use and returned by reference: callers append to it and clear it in
// place.
std::vector<std::string>& GameLog()
{
    static std::vector<std::string> log;
    return log;
}

void SetDeviceGeneration(int32_t generation)
{
    s_Generation = generation;
}

void AwakeReadingManager::Awake()
{
    // The instance is read before the base Awake runs, so the note records what the getter answers
    // at that point; after the base call it would say nothing about it.
    GameLog().push_back(get_Instance() == this ? "awake:self" : "awake:other");
    SingletonBehaviour::Awake();
}

RADIR_MANAGED_CLASS(AwakeReadingManager, Game::SingletonBehaviour<AwakeReadingManager>, "", "AwakeReadingManager")
{
    RADIR_METHOD(Awake).Private();
}

// No members of its own to register. The base is closed over this very type, which gives the class
// singleton state separate from the other managers'.
RADIR_MANAGED_CLASS(DuplicatedManager, Game::SingletonBehaviour<DuplicatedManager>, "", "DuplicatedManager") { }

RADIR_MANAGED_CLASS(DestroyedManager, Game::SingletonBehaviour<DestroyedManager>, "", "DestroyedManager") { }

RADIR_MANAGED_CLASS(SceneBoundManager, Game::LazySingletonBehaviour<SceneBoundManager>, "", "SceneBoundManager") { }

// Only creates the routine; nothing is noted until MoveNext is called. The cast is needed because
// CountRoutine does not derive from IEnumerator in C++: it takes on the interface in its class
// registration.
managed::IEnumerator* RoutineOwner::Count(managed::Object* argument)
{
    auto* routine = managed::New<CountRoutine>();
    routine->argument = argument;
    return reinterpret_cast<managed::IEnumerator*>(routine);
}

managed::IEnumerator* RoutineOwner::Blink()
{
    return Count(managed::String::NewFromUTF8("blink"));
}

RADIR_MANAGED_CLASS(RoutineOwner, RadirEngine::MonoBehaviour, "", "RoutineOwner")
{
    RADIR_METHOD(Count);
    RADIR_METHOD(Blink);
}

// Forwards to the delegate's target, whose untyped result is cast back to the enumerator that the
// target is expected to return.
managed::IEnumerator* CountFactory::Invoke(managed::Object* argument)
{
    return reinterpret_cast<managed::IEnumerator*>(managed::InvokeDelegateWith(this, argument));
}

RADIR_MANAGED_CLASS(CountFactory, managed::MulticastDelegate, "", "CountFactory")
{
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}

managed::IEnumerator* BlinkFactory::Invoke()
{
    return reinterpret_cast<managed::IEnumerator*>(managed::InvokeDelegateWith(this));
}

RADIR_MANAGED_CLASS(BlinkFactory, managed::MulticastDelegate, "", "BlinkFactory")
{
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}

// Notes the current step, then advances. A string argument appears as it is and a boxed float with
// six decimals, so 1.5 at step 0 gives "count:1.500000:0"; null or an object of another class
// gives "?".
bool CountRoutine::MoveNext()
{
    std::string text = "?";
    if (argument != nullptr && argument->GetClass() == managed::ClassOf<managed::String>())
        text = static_cast<managed::String*>(argument)->ToUTF8();
    else if (argument != nullptr && argument->GetClass() == managed::ValueClassOf<float>())
        text = std::to_string(managed::UnboxAs<float>(argument));
    GameLog().push_back("count:" + text + ":" + std::to_string(step));
    // Starting from step 0, the first 99 calls return true; the hundredth notes step 99 and
    // returns false, which ends the routine.
    return ++step < 100;
}

RADIR_MANAGED_CLASS(CountRoutine, managed::Object, "", "CountRoutine")
{
    builder.AddInterface<managed::IEnumerator>();
    RADIR_FIELD(argument);
    RADIR_FIELD(step);
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
}

void SettingsListener::OnFloat(float value)
{
    // A stream writes 0.25 as "0.25", the form the settings tests expect; std::to_string would
    // give "0.250000".
    std::ostringstream text;
    text << tag << ":" << value;
    GameLog().push_back(text.str());
}

void SettingsListener::OnInt(int32_t value)
{
    GameLog().push_back(std::to_string(tag) + ":" + std::to_string(value));
}

// The settings tests find OnFloat and OnInt by these names, so renaming one means changing the
// strings there too.
RADIR_MANAGED_CLASS(SettingsListener, managed::Object, "", "SettingsListener")
{
    RADIR_FIELD(tag);
    RADIR_METHOD(OnFloat);
    RADIR_METHOD(OnInt);
}

RADIR_MANAGED_CLASS(PooledPiece, RadirEngine::MonoBehaviour, "", "PooledPiece") { }

void MenuEntry::HandleSubmit(RadirEngine::UI::EventData*)
{
    GameLog().push_back("submit");
}

void MenuEntry::HandleCancel(RadirEngine::UI::EventData*)
{
    GameLog().push_back("cancel");
}

void MenuEntry::HandleMove(RadirEngine::UI::NavigationEventData*)
{
    GameLog().push_back("move");
}

// The handler interfaces are declared here, not in the C++ base list, so each needs both its
// AddInterface line and its method line.
RADIR_MANAGED_CLASS(MenuEntry, RadirEngine::MonoBehaviour, "", "MenuEntry")
{
    builder.AddInterface<RadirEngine::UI::SubmitHandler>();
    builder.AddInterface<RadirEngine::UI::CancelHandler>();
    builder.AddInterface<RadirEngine::UI::MoveHandler>();
    RADIR_METHOD(HandleSubmit);
    RADIR_METHOD(HandleCancel);
    RADIR_METHOD(HandleMove);
}

// Like the other callbacks here, needs a tag that is not null; Named sets it.
void PlayListener::OnEvent()
{
    GameLog().push_back(tag->ToUTF8());
}

void PlayListener::OnInt(int32_t value)
{
    GameLog().push_back(tag->ToUTF8() + ":" + std::to_string(value));
}

void PlayListener::OnFlag(bool value)
{
    GameLog().push_back(tag->ToUTF8() + (value ? ":1" : ":0"));
}

void PlayListener::OnFlagNotingThread(bool value)
{
    // Current is asked on the thread that makes the call, so the note describes the caller's
    // thread and not the one that created the listener.
    GameLog().push_back(tag->ToUTF8() + (value ? ":1" : ":0")
        + (managed::ThreadRecord::Current() != nullptr ? " attached" : " unattached"));
}

void PlayListener::OnSender(managed::Object* sender, managed::Object*)
{
    GameLog().push_back(tag->ToUTF8() + ":" + (sender != nullptr ? sender->GetClass()->GetName() : "null"));
}

void PlayListener::OnContact(Game::ContactRecord*, int32_t, RadirEngine::Vector2)
{
    GameLog().push_back(tag->ToUTF8());
}

void PlayListener::OnBytes(managed::ArrayOf<uint8_t>* bytes)
{
    // The length is passed explicitly, so the bytes need no terminator and zero bytes are kept; an
    // empty array gives just "<tag>:".
    const std::string text(reinterpret_cast<const char*>(bytes->Data()), bytes->GetLength());
    GameLog().push_back(tag->ToUTF8() + ":" + text);
}

void PlayListener::OnScores(bool error, managed::String* id, Game::Kit::LeaderboardScoresCallback::Items* global,
    Game::Kit::LeaderboardScoresCallback::Items* friends)
{
    // With tag "s", no error, id "b", two global rows and one friend row, the line reads "s:0 b 2
    // 1 A/30 B/20": friends are counted but not listed. The id and both arrays must not be null.
    std::string line = tag->ToUTF8() + ":" + (error ? "1 " : "0 ") + id->ToUTF8() + " "
        + std::to_string(global->GetLength()) + " " + std::to_string(friends->GetLength());
    for (uint32_t i = 0; i < global->GetLength(); ++i)
        line += " " + global->Data()[i]->playerDisplayName->ToUTF8() + "/" + std::to_string(global->Data()[i]->score);
    GameLog().push_back(line);
}

void PlayListener::OnResult(bool error, managed::String* id, Game::TimedResult* result)
{
    // A null result and a result whose first part is null both read "none", while an empty array
    // reads "0". The cast is unchecked, so first must hold an array of score items.
    const auto* global
        = result != nullptr ? static_cast<Game::Kit::LeaderboardScoresCallback::Items*>(result->first) : nullptr;
    GameLog().push_back(tag->ToUTF8() + ":" + (error ? "1 " : "0 ") + id->ToUTF8() + " "
        + (global != nullptr ? std::to_string(global->GetLength()) : std::string("none")));
}

PlayListener* PlayListener::Named(const char* name)
{
    auto* listener = managed::New<PlayListener>();
    listener->tag = managed::String::NewFromUTF8(name);
    return listener;
}

// Handler looks these methods up by name and parameter count; a callback not listed here cannot be
// bound that way.
RADIR_MANAGED_CLASS(PlayListener, managed::Object, "", "PlayListener")
{
    RADIR_FIELD(tag);
    RADIR_METHOD(OnEvent);
    RADIR_METHOD(OnInt);
    RADIR_METHOD(OnFlag);
    RADIR_METHOD(OnFlagNotingThread);
    RADIR_METHOD(OnSender);
    RADIR_METHOD(OnScores);
    RADIR_METHOD(OnResult);
    RADIR_METHOD(OnContact);
    RADIR_METHOD(OnBytes);
}

void RegisterGameTestImages()
{
    // Comes first because classes of this image derive from the game's own singleton bases.
    RegisterGame();
    // Static, so the definition outlives this call. A new script class has to be added to this
    // list to belong to the image.
    static const managed::ImageDefinition image = managed::MakeImageDefinition<AwakeReadingManager, DuplicatedManager,
        DestroyedManager, SceneBoundManager, RoutineOwner, CountFactory, BlinkFactory, CountRoutine, SettingsListener,
        PooledPiece, MenuEntry, PlayListener>(kGameTestImageName);
    managed::Registry::RegisterImage(image);
    managed::InternalCalls::Add(
        "RadirEngine.iOS.Device::get_generation", reinterpret_cast<const void*>(&TestDeviceGeneration));
}

namespace
{
// The initializer exists for its side effect and its value is never read. It only passes on the
// function's address and the image names; registration happens when that function is called.
[[maybe_unused]] const bool s_Images = []
{
    ScriptApiTests::SetProgramScriptImages(
        &RegisterGameTestImages, kGameImageName, kGameTestImageName, RadirEngine::UI::kWidgetsImageName);
    return true;
}();
} // namespace
} // namespace GameTests
