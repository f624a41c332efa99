/*
 * Tests for small play helpers: the recording toggle, timed results, a self-deactivating object, a
 * button event and an invisible graphic that takes touches. Each test builds the few objects it
 * needs in a fresh level and drives them by frames, scripted buttons or direct calls. The fixture
 * points the player data folder at a temporary one for each test, so stored preferences neither
 * come from nor reach another test. The canvas test runs no frames and calls the layout steps
 * itself.
 */
#include "Game/Flow/GameSettings.h"
#include "Game/Play/Helpers/ButtonDownEvent.h"
#include "Game/Play/Helpers/EmptyRaycastGraphic.h"
#include "Game/Play/Helpers/RecordingClient.h"
#include "Game/Play/Helpers/RecordingToggle.h"
#include "Game/Play/Helpers/SelfDeactivator.h"
#include "Game/Play/Helpers/TimedResult.h"
#include "Game/Tests/PlayLevel.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace GameTests
{
namespace
{
// The native call is a plain function pointer and carries no state, so its answer is kept in a
// variable that each case sets.
bool s_RecordingSupported = false;
bool IsRecordingSupported()
{
    return s_RecordingSupported;
}
} // namespace

// Preferences in a player data folder of the test's own, so that every test starts fresh.
class PlayHelpers : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        m_SavedFolder = GetPlayerDataFolder();
        // The process id keeps parallel runs apart and the counter keeps tests within one run
        // apart, so no two share a folder.
        static int s_Count = 0;
        m_Root = std::filesystem::temp_directory_path()
            / ("radir-play-helpers-" + std::to_string(getpid()) + "-" + std::to_string(++s_Count));
        SetPlayerDataFolder(m_Root.string());
    }
    // The earlier folder is restored before the temporary one is deleted, so the player data path
    // does not point at a removed folder.
    void TearDown() override
    {
        SetDeviceGeneration(0);
        SetPlayerDataFolder(m_SavedFolder);
        std::filesystem::remove_all(m_Root);
        PlayLevelTest::TearDown();
    }

    std::string m_SavedFolder;
    std::filesystem::path m_Root;
};

// Without support the toggle is off and locked, and showing it so keeps the stored preference.
TEST_F(PlayHelpers, TheRecordingToggleFollowsSupportAndThePreference)
{
    managed::InternalCalls::Replace(
        Game::RecordingClient::kIsRecordingSupportedCall, reinterpret_cast<const void*>(&IsRecordingSupported));
    // The first case matters most: unsupported with a stored true shows the toggle off, yet the
    // stored value must still be true afterwards.
    const struct
    {
        bool supported;
        bool stored;
        bool on;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "supported " << c.supported << ", stored " << c.stored);
        s_RecordingSupported = c.supported;
        Game::GameSettings::set_IsRecordingEnabled(c.stored);
        RadirEngine::GameObject* object = Wrapper<RadirEngine::GameObject>(Object("Recording", 0.0f, 0.0f));
        auto* toggle = object->AddComponent<RadirEngine::UI::Toggle>();
        // Starts at the opposite of the expected state, so the check passes only if the binding
        // really sets the toggle. The field is written directly, before the binding exists to
        // react.
        toggle->m_IsOn = !c.on; // as the scene stored it
        auto* binding = object->AddComponent<Game::RecordingToggle>();
        binding->toggle = toggle;
        Frames(1);
        EXPECT_EQ(toggle->GetOnState(), c.on);
        EXPECT_EQ(toggle->GetInteractable(), c.supported);
        EXPECT_EQ(Game::GameSettings::get_IsRecordingEnabled(), c.stored);
        // A change of the toggle after binding is written to the preference, unlike the binding's
        // own first setting. In the second case this turns a stored true into false.
        toggle->SetOnState(!c.on);
        EXPECT_EQ(Game::GameSettings::get_IsRecordingEnabled(), !c.on) << "a change is stored";
    }
    // Takes the replacement away again, which also sets up the last check: without an installed
    // call, support reads as false.
    managed::InternalCalls::Replace(Game::RecordingClient::kIsRecordingSupportedCall, nullptr);
    EXPECT_FALSE(Game::RecordingClient::IsRecordingSupported()) << "no client installed: no support";
}

TEST_F(PlayHelpers, ATimedResultAgesInUnscaledTimeAndADeactivatorHidesItsObject)
{
    Radir::GameObject& object = Object("Panel", 0.0f, 0.0f);
    Game::TimedResult* result = Game::TimedResult::New(nullptr, Wrapper<RadirEngine::GameObject>(object));
    EXPECT_EQ(result->get_Second(), Wrapper<RadirEngine::GameObject>(object));
    Script<Game::SelfDeactivator>(object)->Deactivate();
    EXPECT_FALSE(object.IsActive());
    // 5 frames of 0.02 s give the expected age of 0.1 s. The object is inactive meanwhile, so the
    // age cannot depend on its updates.
    Frames(5);
    EXPECT_NEAR(result->get_Age(), 0.1f, 1e-4f);
}

TEST_F(PlayHelpers, AButtonDownFiresTheEventInEachFrameItIsDownAndAMissingEventWarns)
{
    BindingTests::LogEntries log;
    // This one gets no event on purpose; the warning has to appear without its button being
    // pressed.
    auto* silent = Script<Game::ButtonDownEvent>(Object("Silent", 0.0f, 0.0f));
    silent->buttonName = managed::String::NewFromUTF8("Cancel");
    auto* button = Script<Game::ButtonDownEvent>(Object("Back", 0.0f, 0.0f));
    button->buttonName = managed::String::NewFromUTF8("Cancel");
    button->onPressed = RadirEngine::Events::SerializableEvent<>::New();
    button->onPressed->AddRuntimeListener(
        PlayListener::Handler<RadirEngine::Events::EventAction<>>("pressed", "OnEvent", 0));
    Frames(2);
    EXPECT_TRUE(log.Contains(Game::ButtonDownEvent::kNoEventWarning));
    EXPECT_EQ(Logged("pressed"), 0);
    // Shows that the name is compared: both scripts wait for "Cancel".
    ScriptButtonsDown({"Submit"});
    Frames(1);
    EXPECT_EQ(Logged("pressed"), 0) << "another button";
    // Held for two frames, it fires twice, once in each. The frame after the scripted input ends
    // adds nothing, so the count stays at 2.
    ScriptButtonsDown({"Cancel"});
    Frames(2);
    EndScriptedInput();
    Frames(1);
    EXPECT_EQ(Logged("pressed"), 2);
}

// A 40 x 40 element centred at (60, 100) on an overlay canvas over the 200 x 400 screen.
TEST_F(PlayHelpers, AnEmptyRaycastGraphicHasNoVerticesYetTakesTouchesOnItsRect)
{
    Radir::GameObject& root = *CreateGameObject("Canvas", "RectTransform", nullptr);
    CoreString error;
    auto* canvas = static_cast<UI::Canvas*>(AddComponentByName(root, "Canvas", &error));
    ASSERT_NE(canvas, nullptr) << error.c_str();
    // The render mode is changed while the canvas is off, so that it comes up as an overlay when
    // enabled again.
    canvas->SetEnabled(false);
    canvas->SetRenderMode(UI::Overlay);
    canvas->SetEnabled(true);
    canvas->UpdateBatches(true); // fits the root to the screen
    // Adds a script component and returns its managed instance, or null on failure. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    auto addScript = [&](Radir::GameObject& gameObject, managed::Class* klass)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    };
    auto* raycaster = static_cast<RadirEngine::UI::GraphicRaycaster*>(
        addScript(root, managed::ClassOf<RadirEngine::UI::GraphicRaycaster>()));
    Radir::GameObject& area = *CreateGameObject("Touch area", "RectTransform", "CanvasRenderer", nullptr);
    area.GetTransform()->SetParent(root.GetTransform());
    auto* graphic
        = static_cast<Game::EmptyRaycastGraphic*>(addScript(area, managed::ClassOf<Game::EmptyRaycastGraphic>()));
    ASSERT_NE(graphic, nullptr);
    auto* rect = Wrapper<RadirEngine::RectTransform>(*area.GetTransform());
    rect->set_sizeDelta({40.0f, 40.0f});
    rect->set_position({60.0f, 100.0f, 0.0f});
    // Called by hand, since no frame runs in this test to do it before the raycast.
    UI::GetCanvasManager().WillRenderCanvases();

    RadirEngine::UI::VertexHelper* helper = RadirEngine::UI::VertexHelper::New();
    // One vertex is put in beforehand, so a count of 0 proves that the graphic empties the helper
    // instead of merely adding nothing.
    helper->AddVert(RadirEngine::Vector3 {}, RadirEngine::Color32 {}, RadirEngine::Vector2 {});
    RadirEngine::UI::Graphic::PopulateMeshOf(graphic, helper);
    EXPECT_EQ(helper->get_currentVertCount(), 0);

    auto* results = managed::List<RadirEngine::UI::RaycastHitRecord>::New();
    auto* pointer = managed::New<RadirEngine::UI::PointerEventRecord>();
    // The rect spans x 40 to 80 and y 80 to 120: (79, 119) lies just inside its corner, x 85 is
    // past the right edge and y 60 is below the bottom.
    const struct
    {
        RadirEngine::Vector2 at;
        int32_t hits;
    } cases[] = {{{60.0f, 100.0f}, 1}, {{79.0f, 119.0f}, 1}, {{85.0f, 100.0f}, 0}, {{60.0f, 60.0f}, 0}};
    for (const auto& c : cases)
    {
        pointer->m_Position = c.at;
        // The list is reused for all the points, so hits from the one before must go first.
        results->Clear();
        raycaster->Raycast(pointer, results);
        EXPECT_EQ(results->get_Count(), c.hits) << c.at.x << ", " << c.at.y;
        if (results->get_Count() == 1)
        {
            EXPECT_EQ(results->get_Item(0).m_GameObject, Wrapper<RadirEngine::GameObject>(area));
        }
    }
    // These objects were made directly rather than with the fixture's helper, so the test destroys
    // the canvas root, with the touch area under it, itself.
    DestroyObjectWithChecks(&root, true);
}
} // namespace GameTests
