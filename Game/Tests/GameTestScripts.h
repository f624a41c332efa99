#pragma once

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Flow/SingletonBehaviour.h"
#include "Game/Play/Helpers/TimedResult.h"
#include "Game/Play/Runner/ContactRecord.h"
#include "Game/Services/Kit/LeaderboardScoresCallback.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"

#include <cstdint>
#include <string>
#include <vector>

// Script classes of the game's tests, in their own image "GameTests.dll". Each singleton test has
// a manager type of its own: the shut-down state of a closed type lasts for the process.
namespace GameTests
{
std::vector<std::string>& GameLog();

// Reads its own Instance from Awake, as a manager that wires itself does: the read happens inside
// the singleton's monitor.
struct AwakeReadingManager : Game::SingletonBehaviour<AwakeReadingManager>
{
    void Awake();
};
RADIR_MANAGED_TYPE(AwakeReadingManager);

struct DuplicatedManager : Game::SingletonBehaviour<DuplicatedManager>
{
};
RADIR_MANAGED_TYPE(DuplicatedManager);

struct DestroyedManager : Game::SingletonBehaviour<DestroyedManager>
{
};
RADIR_MANAGED_TYPE(DestroyedManager);

struct SceneBoundManager : Game::LazySingletonBehaviour<SceneBoundManager>
{
};
RADIR_MANAGED_TYPE(SceneBoundManager);

// A menu entry that notes "<event>" for the submit, cancel and move events it gets.
struct MenuEntry : RadirEngine::MonoBehaviour
{
    void HandleSubmit(RadirEngine::UI::EventData* eventData);
    void HandleCancel(RadirEngine::UI::EventData* eventData);
    void HandleMove(RadirEngine::UI::NavigationEventData* eventData);
};
RADIR_MANAGED_TYPE(MenuEntry);

// Hosts the by-name coroutine "Count": each run notes "count:<argument>:<step>" per step; "Blink"
// is the same without an argument, noting "count:blink:<step>".
struct RoutineOwner : RadirEngine::MonoBehaviour
{
    managed::IEnumerator* Count(managed::Object* argument);
    managed::IEnumerator* Blink();
};
RADIR_MANAGED_TYPE(RoutineOwner);

// The delegate type of "Count", as script code hands the routine to the shortcuts.
struct CountFactory : managed::MulticastDelegate
{
    managed::IEnumerator* Invoke(managed::Object* argument);
};
RADIR_MANAGED_TYPE(CountFactory);

// The delegate type of "Blink".
struct BlinkFactory : managed::MulticastDelegate
{
    managed::IEnumerator* Invoke();
};
RADIR_MANAGED_TYPE(BlinkFactory);

struct CountRoutine : managed::Object
{
    managed::Object* argument;
    int32_t step;

    bool MoveNext();
    managed::Object* get_Current() { return nullptr; }
    void Reset() { step = 0; }
};
RADIR_MANAGED_TYPE(CountRoutine);

// Notes "<tag>:<value>" for each setting change it hears.
struct SettingsListener : managed::Object
{
    int32_t tag;

    void OnFloat(float value);
    void OnInt(int32_t value);
};
RADIR_MANAGED_TYPE(SettingsListener);

// A component of pooled prefabs.
struct PooledPiece : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(PooledPiece);

// Notes "<tag>" or "<tag>:<value>" for each game event it hears.
struct PlayListener : managed::Object
{
    managed::String* tag;

    void OnEvent();
    void OnInt(int32_t value);
    // "<tag>:<0 or 1>".
    void OnFlag(bool value);
    // "<tag>:<0 or 1> attached" or "... unattached": whether the calling thread was attached to
    // the scripting runtime.
    void OnFlagNotingThread(bool value);
    void OnSender(managed::Object* sender, managed::Object* arguments);
    void OnContact(Game::ContactRecord* record, int32_t count, RadirEngine::Vector2 velocity);
    // "<tag>:<the bytes as text>".
    void OnBytes(managed::ArrayOf<uint8_t>* bytes);
    // "<tag>:<error 0 or 1> <id> <global rows> <friend rows>", then " <name>/<score>" per global row.
    void OnScores(bool error, managed::String* id, Game::Kit::LeaderboardScoresCallback::Items* global,
        Game::Kit::LeaderboardScoresCallback::Items* friends);
    // "<tag>:<error 0 or 1> <id> <global rows or none>".
    void OnResult(bool error, managed::String* id, Game::TimedResult* result);

    static PlayListener* Named(const char* name);
    // A delegate of type D calling the named method of a new listener.
    template<class D> static D* Handler(const char* name, const char* method, int parameters);
};
RADIR_MANAGED_TYPE(PlayListener);

inline constexpr const char* kGameTestImageName = "GameTests.dll";
void RegisterGameTestImages();

template<class D> D* PlayListener::Handler(const char* name, const char* method, int parameters)
{
    return Game::HandlerOf<D>(Named(name), method, parameters);
}
// The device model code the test programs' device answers with.
void SetDeviceGeneration(int32_t generation);
} // namespace GameTests
