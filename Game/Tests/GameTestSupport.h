#pragma once

#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Tests/BindingTestSupport.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace GameTests
{
// The menu tests' input natives, put back in the table before each game test.
void InstallScriptedMenuInput();
// Through the same natives, for tests of other components: the buttons reported down in every
// frame until `EndScriptedInput` hands input back to the host.
void ScriptButtonsDown(std::initializer_list<const char*> names);
void EndScriptedInput();

// A binding test with real player-loop frames; game objects made through script code with
// `Track` are destroyed at its end, and so are the game's managers made during it.
class GameTest : public BindingTests::BindingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new game object made by script code, destroyed with the test.
    RadirEngine::GameObject* NewGameObject(const char* name);
    RadirEngine::GameObject* Track(RadirEngine::GameObject* made);
    template<class T> T* NewComponent(const char* objectName)
    {
        return NewGameObject(objectName)->AddComponent<T>();
    }
    // Runs a frame, which carries out the destructions Destroy queued.
    void FlushDestroy() { m_Frames->Frame(); }
    static bool IsLive(RadirEngine::Object* object);

    std::optional<PlayerFrameDriver> m_Frames;
    std::vector<int32_t> m_Made;
};
} // namespace GameTests
