#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Flow/SingletonBehaviour.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Core/MonoBehaviour.h"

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

// Hosts the by-name coroutine "Count": each run notes "count:<argument>:<step>" per step.
struct RoutineOwner : RadirEngine::MonoBehaviour
{
    managed::IEnumerator* Count(managed::Object* argument);
};
RADIR_MANAGED_TYPE(RoutineOwner);

struct CountRoutine : managed::Object
{
    managed::Object* argument;
    int32_t step;

    bool MoveNext();
    managed::Object* get_Current() { return nullptr; }
    void Reset() { step = 0; }
};
RADIR_MANAGED_TYPE(CountRoutine);

// A component of pooled prefabs.
struct PooledPiece : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(PooledPiece);

inline constexpr const char* kGameTestImageName = "GameTests.dll";
void RegisterGameTestImages();
// The device model code the test programs' device answers with.
void SetDeviceGeneration(int32_t generation);
} // namespace GameTests
