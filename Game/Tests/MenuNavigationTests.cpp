/*
 * Checks how MenuNavigationInputModule turns axes, buttons, keys and touches into menu events. The
 * engine's input calls are replaced by functions that answer from one shared scripted state while
 * it is active and pass the call on to the earlier native otherwise, so other tests keep their
 * input. The tests set that state for each frame, then ask the module directly or update an
 * EventSystem and read the game log. InstallScriptedMenuInput has to run before the first input
 * read, or the scripted functions are never reached.
 */
#include "Game/Flow/Screens/MenuNavigationInputModule.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
using Game::MenuNavigationInputModule;
using RadirEngine::Vector2;

// What the input calls answer in these tests; the host's answers elsewhere.
struct MenuInput
{
    // This one flag switches all five calls together. While it is set, whatever is not scripted
    // reads as at rest: an axis as 0, a button or key as not pressed.
    bool active = false;
    std::map<std::string, float> axes;
    std::set<std::string> buttonsDown;
    std::set<std::string> keysDown;
    std::vector<RadirEngine::Touch> touches;
};
MenuInput& Scripted()
{
    static MenuInput input;
    return input;
}
// A pointer stays null if the table had no native for that call; the functions below then answer
// with the resting value.
struct HostInput
{
    float (*axisRaw)(managed::String*) = nullptr;
    bool (*buttonDown)(managed::String*) = nullptr;
    bool (*keyDown)(managed::String*) = nullptr;
    int32_t (*touchCount)() = nullptr;
    RadirEngine::Touch (*getTouch)(int32_t) = nullptr;
};
HostInput& Host()
{
    static HostInput input;
    return input;
}
// The other four functions follow the same pattern: inactive asks the host, active asks the
// script.
float AxisRaw(managed::String* name)
{
    if (!Scripted().active)
        return Host().axisRaw != nullptr ? Host().axisRaw(name) : 0.0f;
    const auto found = Scripted().axes.find(name->ToUTF8());
    return found != Scripted().axes.end() ? found->second : 0.0f;
}
bool ButtonDown(managed::String* name)
{
    if (!Scripted().active)
        return Host().buttonDown != nullptr && Host().buttonDown(name);
    return Scripted().buttonsDown.count(name->ToUTF8()) != 0;
}
bool KeyDown(managed::String* name)
{
    if (!Scripted().active)
        return Host().keyDown != nullptr && Host().keyDown(name);
    return Scripted().keysDown.count(name->ToUTF8()) != 0;
}
int32_t TouchCount()
{
    if (!Scripted().active)
        return Host().touchCount != nullptr ? Host().touchCount() : 0;
    return int32_t(Scripted().touches.size());
}
RadirEngine::Touch ScriptedTouch(int32_t index)
{
    if (!Scripted().active)
        return Host().getTouch != nullptr ? Host().getTouch(index) : RadirEngine::Touch {};
    // Because of at(), an index beyond the scripted touches throws and does not read past the
    // list.
    return Scripted().touches.at(size_t(index));
}
} // namespace

namespace GameTests
{
// An extern method keeps the native it first resolved, so the menu's scripted input must be in
// place before any test reads input. Outside the menu tests it answers with what the table held
// before (the host's call, or a recording double the test environment put back since).
void InstallScriptedMenuInput()
{
    auto take = [](const char* name, auto& host, auto* scripted)
    {
        void* current = managed::InternalCalls::Resolve(name);
        // On a second call the table already holds the scripted function. Keeping that as the host
        // would make it call itself without end, so the earlier host stays.
        if (current != reinterpret_cast<void*>(scripted))
            host = reinterpret_cast<std::remove_reference_t<decltype(host)>>(current);
        managed::InternalCalls::Replace(name, reinterpret_cast<const void*>(scripted));
    };
    // The names are the keys of the call table and must match it exactly; only the key call
    // carries its parameter list.
    take("RadirEngine.Input::GetAxisRaw", Host().axisRaw, &AxisRaw);
    take("RadirEngine.Input::GetButtonDown", Host().buttonDown, &ButtonDown);
    take("RadirEngine.Input::GetKeyDownString(System.String)", Host().keyDown, &KeyDown);
    take("RadirEngine.Input::get_touchCount", Host().touchCount, &TouchCount);
    take("RadirEngine.Input::GetTouch", Host().getTouch, &ScriptedTouch);
}

void ScriptButtonsDown(std::initializer_list<const char*> names)
{
    // The whole state is replaced, so axes, keys and touches from before are gone. The named
    // buttons read as pressed in every frame until EndScriptedInput or the next script.
    Scripted() = MenuInput {};
    Scripted().active = true;
    for (const char* name : names)
        Scripted().buttonsDown.insert(name);
}

void EndScriptedInput()
{
    // A fresh state has active false, so the calls go to the host again.
    Scripted() = MenuInput {};
}
} // namespace GameTests

namespace
{

class MenuNavigation : public GameTests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Scripted() = MenuInput {};
        Scripted().active = true;
        GameTests::GameLog().clear();
    }
    void TearDown() override
    {
        Scripted() = MenuInput {};
        // The current event system is static and would otherwise still point to an object of this
        // test.
        RadirEngine::UI::EventSystem::SetCurrent(nullptr);
        GameTest::TearDown();
    }
    // A touch of the first finger in the phase, moved by dx this frame.
    static void Swipe(int32_t phase, float dx)
    {
        RadirEngine::Touch touch {};
        touch.m_Phase = phase;
        touch.m_PositionDelta = {dx, 0.0f};
        // The list is replaced, so there is one touch at a time and it stays until the next call
        // or a clear. The delta covers a single frame; the module has to add them up.
        Scripted().touches = {touch};
    }
};

TEST_F(MenuNavigation, AHeldAxisFiresOnceAndAgainOnlyAfterComingBackInside)
{
    auto* module = managed::New<MenuNavigationInputModule>();
    // The push at 1 fires and holds through 0.95; 0.5 is far enough inside to release it, so the
    // next 1 fires. Going straight from 1 to -1 gives nothing, since the axis never came back
    // inside; -0.2 releases it and -1 then fires.
    const float levels[] = {1.0f, 1.0f, 0.95f, 0.5f, 1.0f, -1.0f, -0.2f, -1.0f};
    const float expected[] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f};
    for (size_t i = 0; i < std::size(levels); ++i)
    {
        Scripted().axes["Horizontal"] = levels[i];
        EXPECT_EQ(module->ReadAxisMove().x, expected[i]) << "frame " << i << " at " << levels[i];
    }
    Scripted().axes = {{"Vertical", 1.0f}};
    EXPECT_EQ(module->ReadAxisMove().y, -1.0f) << "the vertical axis reads inverted";
}

TEST_F(MenuNavigation, ASwipeStepsOnceBeyond210PixelsAndAgainBeyond1400)
{
    auto* module = managed::New<MenuNavigationInputModule>();
    Swipe(0, 0.0f);
    EXPECT_EQ(module->ReadSwipeMove().x, 0.0f);
    Swipe(1, 220.0f);
    EXPECT_EQ(module->ReadSwipeMove().x, 1.0f) << "220 px is one step";
    // The sums run 220, 1220, 1401 and 0: past 210 is the first step, past 1400 the second. The
    // last move of -1401 brings the sum back to 0, a step in the other direction.
    Swipe(1, 1000.0f);
    EXPECT_EQ(module->ReadSwipeMove().x, 0.0f) << "1 220 px is still the first";
    Swipe(1, 181.0f);
    EXPECT_EQ(module->ReadSwipeMove().x, 1.0f) << "beyond 1 400 px the second";
    Swipe(1, -1401.0f);
    EXPECT_EQ(module->ReadSwipeMove().x, -1.0f) << "back below the start steps back";
    Scripted().touches.clear();
    EXPECT_EQ(module->ReadSwipeMove().x, 0.0f);
}

TEST_F(MenuNavigation, SubmitReachesTheSelectionAndWithNothingSelectedDoesNothing)
{
    RadirEngine::GameObject* holder = NewGameObject("EventSystem");
    auto* system = holder->AddComponent<RadirEngine::UI::EventSystem>();
    auto* module = holder->AddComponent<MenuNavigationInputModule>();
    // The module becomes current in this update although it does not ask to be activated, as the
    // check below it shows.
    system->Update();
    EXPECT_EQ(system->get_currentInputModule(), module) << "the fallback module runs";
    EXPECT_FALSE(MenuNavigationInputModule::WantsActivationOf(module));

    // Both inputs stay scripted for two updates. The first finds no selection and logs nothing. In
    // the second the button still reads as pressed and is sent, but the axis push was used up by
    // the first, so no move follows.
    Scripted().buttonsDown = {"Submit"};
    Scripted().axes["Horizontal"] = 1.0f;
    system->Update();
    EXPECT_EQ(GameTests::GameLog(), std::vector<std::string> {});

    RadirEngine::GameObject* entry = NewGameObject("entry");
    entry->AddComponent<GameTests::MenuEntry>();
    system->SelectObject(entry);
    system->Update();
    EXPECT_EQ(GameTests::GameLog(), std::vector<std::string> {"submit"})
        << "the push made with nothing selected fired then: the latch holds it";
    Scripted().buttonsDown = {"Cancel"};
    system->Update();
    EXPECT_EQ(GameTests::GameLog(), (std::vector<std::string> {"submit", "cancel"}));
}

// The move step is fed by the latched axes and, on an axis they leave at rest, the four keys; a
// swipe sends nothing, the menus' scroll views take drags.
TEST_F(MenuNavigation, AxesAndKeysMoveTheSelectionOncePerPushAndSwipesDoNot)
{
    RadirEngine::GameObject* holder = NewGameObject("EventSystem");
    auto* system = holder->AddComponent<RadirEngine::UI::EventSystem>();
    holder->AddComponent<MenuNavigationInputModule>();
    RadirEngine::GameObject* entry = NewGameObject("entry");
    entry->AddComponent<GameTests::MenuEntry>();
    system->Update();
    system->SelectObject(entry);
    struct Frame
    {
        float horizontal;
        const char* key;
        float swipe;
        bool moves;
    };
    // A held axis moves once. The axis is at rest when "left" and "up" come, so the keys decide
    // there. The last row moves the finger 600 px, well beyond the 210 px step, and still sends
    // nothing.
    const Frame frames[] = {
        {1.0f, nullptr, 0.0f, true},
        {1.0f, nullptr, 0.0f, false}, // held: latched
        {0.0f, nullptr, 0.0f, false},
        {0.0f, "left", 0.0f, true},
        {0.0f, nullptr, 0.0f, false},
        {0.0f, "up", 0.0f, true},
        {0.0f, nullptr, 600.0f, false},
    };
    for (size_t i = 0; i < std::size(frames); ++i)
    {
        GameTests::GameLog().clear();
        // Only the horizontal axis is listed, so the vertical one reads 0 and leaves "up" to the
        // key.
        Scripted().axes = {{"Horizontal", frames[i].horizontal}};
        Scripted().keysDown.clear();
        if (frames[i].key != nullptr)
            Scripted().keysDown.insert(frames[i].key);
        Scripted().touches.clear();
        if (frames[i].swipe != 0.0f)
            Swipe(1, frames[i].swipe);
        system->Update();
        EXPECT_EQ(GameTests::GameLog(), frames[i].moves ? std::vector<std::string> {"move"} : std::vector<std::string> {})
            << "frame " << i;
    }
}
} // namespace
