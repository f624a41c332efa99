#pragma once

#include "Runtime/ObjectModel/AsyncOperation.h"

#include <string>
#include <vector>

namespace GameTests
{
// A scene load that the test finishes by hand; it only keeps what scripts set on it.
class HeldSceneLoad : public AsyncOperation
{
public:
    bool IsDone() override { return false; }
    float GetProgress() override { return 0.0f; }
    int GetPriority() override { return priority; }
    void SetPriority(int value) override { priority = value; }
    bool GetAllowSceneActivation() override { return allowActivation; }
    void SetAllowSceneActivation(bool allow) override { allowActivation = allow; }

    int priority = 0;
    bool allowActivation = true;
};

// Scene loads as the game's tests see them while one lives: each load through the script API is
// noted "<name> single|additive sync|async" and answers a held operation (the last one is kept),
// or none when `refuse` is set, as a scene missing from the build does. The active scene's name
// reads `activeSceneName`. Outside a probe the engine's own calls run.
class SceneLoadProbe
{
public:
    SceneLoadProbe();
    ~SceneLoadProbe();
    SceneLoadProbe(const SceneLoadProbe&) = delete;
    SceneLoadProbe& operator=(const SceneLoadProbe&) = delete;

    std::vector<std::string> loads;
    HeldSceneLoad* operation = nullptr;
    bool refuse = false;
    std::string activeSceneName = "Level 1";
};
} // namespace GameTests
