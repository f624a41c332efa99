#pragma once

#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A component that records every "OnLevelWasLoaded" it receives, as "name:buildIndex".
class LevelProbe : public Radir::Component
{
    RADIR_OBJECT_CLASS(LevelProbe, Radir::Component, 323)

public:
    LevelProbe(MemoryLabel label, ObjectCreationMode mode)
        : Radir::Component(label, mode)
    {
    }
    static std::vector<std::string>& Received();
    // Called after each message is recorded, when set.
    static inline std::function<void()> s_OnReceived;
};

// A global manager that records the after-load modes it is given (stands in for the physics
// manager of slot 9).
class AfterLoadRecorder : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(AfterLoadRecorder, GlobalGameManager, 324)

public:
    AfterLoadRecorder(MemoryLabel label, ObjectCreationMode mode)
        : GlobalGameManager(label, mode)
    {
    }
    void OnAfterLoad(AwakeFromLoadMode mode) override { modes.push_back(mode); }
    std::vector<int> modes;
};

// Console output while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    static std::string& Text();
};

// Game objects, scenes, files and a persistent manager as the player has them, in a fresh
// temporary folder. Every object still alive at the end is destroyed.
class LevelTransitionTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform under the given father.
    Radir::GameObject& MakeGameObject(const char* name, Radir::GameObject* father = nullptr);
    static void MarkToKeep(Object& object);
    static bool Alive(InstanceID instanceID) { return Object::IDToPointer(instanceID) != nullptr; }
    std::string PathTo(const std::string& name) const { return m_Folder + "/" + name; }

    std::string m_Folder;
};
