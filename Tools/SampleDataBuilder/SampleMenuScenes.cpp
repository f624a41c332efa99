#include "Tools/SampleDataBuilder/SampleMenuScenes.h"

#include "Game/Flow/BootSequence.h"
#include "Game/Flow/Panels/AnimatedPanel.h"
#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Screens/AutoScrollView.h"
#include "Game/Flow/Screens/ComposedText.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Flow/Screens/LevelLeaderboardPanel.h"
#include "Game/Flow/Screens/LevelSelectScreen.h"
#include "Game/Flow/Screens/LevelTile.h"
#include "Game/Flow/Screens/LevelTileLock.h"
#include "Game/Flow/Screens/LevelTileProgress.h"
#include "Game/Flow/Screens/LevelTileResult.h"
#include "Game/Flow/Screens/LocalisedLabels.h"
#include "Game/Flow/Screens/LockOverlay.h"
#include "Game/Flow/Screens/MenuBlurEffect.h"
#include "Game/Flow/Screens/MenuBlurPopups.h"
#include "Game/Flow/Screens/MenuSceneButton.h"
#include "Game/Flow/Screens/PageSnapper.h"
#include "Game/Flow/Screens/SnapScroller.h"
#include "Game/Flow/Screens/SpriteByIndex.h"
#include "Game/Flow/Screens/WorldButton.h"
#include "Game/Flow/Screens/WorldSelectScreen.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "ScriptApi/Events/PersistentEventCallGroup.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Masking/RectClipMask.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/Text/TextFormat.h"
#include "ScriptApi/Widgets/WidgetsNames.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"
#include "Tools/SampleDataBuilder/SampleMenuBlur.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleSettingsScene.h"
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

#include <optional>
#include <string>

namespace
{
// The scene's main camera: orthographic, size 5, looking at the origin from in front of it; it
// hears the scene (the menus' sounds).
Camera* MainCamera(LevelSceneWriter& writer, const float (&background)[4])
{
    Camera* camera = SampleUiBuilder(writer).ScreenCamera(background, true);
    if (camera == nullptr)
        return nullptr;
    camera->GetGameObject().GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, -10.0f));
    camera->SetOrthographicSize(5.0f);
    return camera;
}

SpriteRenderer* Block(LevelSceneWriter& writer, Sprite& sprite, const char* name, Transform* parent, float x, float y,
    float width, float height, const ColorRGBAf& colour)
{
    Radir::GameObject* block = writer.Object(name, x, y, parent);
    if (block == nullptr)
        return nullptr;
    block->GetTransform()->SetLocalScale(Vector3f(width, height, 1.0f));
    SpriteRenderer* renderer = writer.Native<SpriteRenderer>(*block);
    if (renderer != nullptr)
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterialInstanceID(SpriteRenderer::GetDefaultMaterialInstanceID(), 0);
        renderer->SetSprite(sprite.GetInstanceID());
        renderer->SetColor(colour);
    }
    writer.Activate(block);
    return renderer;
}

bool Finish(SampleDataSession& session, LevelSceneWriter& writer, std::vector<WriteObjectEntry>& entries)
{
    int64_t pathID = 100000;
    if (!writer.ok() || !AddSampleLevelManagers(session, entries, pathID))
        return false;
    writer.Finish();
    return true;
}
} // namespace

bool BuildSampleBootScene(SampleDataSession& session, Sprite& sprite, RuntimeAnimatorController& splash,
    std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    MainCamera(writer, kSampleSplashBackground);
    const ColorRGBAf title(kSampleSplashTitle[0], kSampleSplashTitle[1], kSampleSplashTitle[2], kSampleSplashTitle[3]);
    Block(writer, sprite, "Splash title", nullptr, 0.0f, kSampleSplashTitleY, kSampleSplashTitleWidth,
        kSampleSplashTitleHeight, title);
    // The game's name on the block, which was a blank plate; the canvas's units are the camera's
    // 75 a world unit (750 rows over its 10 units).
    SampleUiBuilder ui(writer);
    constexpr float kCanvasUnits = SampleUiBuilder::kReferenceHeight / 10.0f;
    ui.Label("Splash name", SampleUiBuilder::TransformOf(ui.Canvas("Canvas")),
        SampleUiPlace::At(Vector2f(0.5f, 0.5f), Vector2f(0.0f, kSampleSplashTitleY * kCanvasUnits),
            Vector2f(kSampleSplashTitleWidth * kCanvasUnits, kSampleSplashTitleHeight * kCanvasUnits)),
        "RADIR", 84, RadirEngine::Color {1.0f, 1.0f, 1.0f, 1.0f});
    // The animator's child moves in its parent's units: a bar of 1 x 0.3 sliding under the title.
    Radir::GameObject* splashObject = writer.Object("Splash", 0.0f, -1.5f);
    if (splashObject == nullptr)
        return false;
    writer.Activate(splashObject);
    Block(writer, sprite, kSampleSwayTargetPath, splashObject->GetTransform(), 0.0f, 0.0f, 1.0f, 0.3f,
        ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // After its child: the animator binds when the scene is awake.
    Animator* animator = writer.Native<Animator>(*splashObject);
    if (animator == nullptr)
        return false;
    animator->SetRuntimeAnimatorController(&splash);
    Radir::GameObject* bootObject = writer.Object("Boot", 0.0f, 0.0f);
    writer.Activate(bootObject);
    if (auto* boot = writer.Script<Game::BootSequence>(bootObject))
    {
        boot->startMode = Game::BootSequence::kNormalStart;
        boot->animator = Wrapper<RadirEngine::Animator>(animator);
    }
    return Finish(session, writer, entries);
}

namespace
{
constexpr RadirEngine::Color kWhite {1.0f, 1.0f, 1.0f, 1.0f};

// A label whose text is the string table's for `key` once it starts (the key until then).
RadirEngine::UI::Text* KeyLabel(SampleUiBuilder& ui, LevelSceneWriter& writer, const char* name, Transform* parent,
    const SampleUiPlace& place, const char* key, int32_t fontSize)
{
    RadirEngine::UI::Text* label = ui.Label(name, parent, place, key, fontSize, kWhite);
    if (auto* localised = writer.Script<Game::LocalisedLabel>(SampleUiBuilder::ObjectOf(label)))
        localised->nameKey = Text(key);
    return label;
}

// An image of the menus' button colour with its localised label over it.
RadirEngine::UI::Image* KeyImage(SampleUiBuilder& ui, LevelSceneWriter& writer, const char* name, Transform* parent,
    const SampleUiPlace& place, const char* key)
{
    RadirEngine::UI::Image* image = ui.Image(name, parent, place, SampleUiBuilder::ColourOf(kSampleButtonColour));
    Radir::GameObject* object = image != nullptr ? SampleUiBuilder::ObjectOf(image) : nullptr;
    if (object != nullptr)
        KeyLabel(ui, writer, "Label", object->GetTransform(), SampleUiPlace::Fill(), key, 44);
    return image;
}

// The button on the image: its click calls `method` of `target`, with `argument` when there is
// one.
RadirEngine::UI::Button* ClickOn(SampleUiBuilder& ui, RadirEngine::UI::Image* image, RadirEngine::MonoBehaviour* target,
    const char* method, std::optional<int32_t> argument = std::nullopt)
{
    RadirEngine::UI::Button* button = ui.ButtonOn(image, target, method);
    if (button != nullptr && argument)
    {
        button->m_OnClick->m_PersistentCalls->m_Calls->Clear();
        SampleUiBuilder::AddClickCall(*button, target, method, *argument);
    }
    return button;
}

// The menus' animator on its own object. Its clip's target is a bare child: drawn, it showed the
// player an unlabelled bar swaying under every menu.
RadirEngine::Animator* MenuAnimator(LevelSceneWriter& writer, RuntimeAnimatorController& controller)
{
    Radir::GameObject* holder = writer.Object("Screen animator", 0.0f, -4.2f);
    if (holder == nullptr)
        return nullptr;
    writer.Activate(holder);
    Radir::GameObject* target = writer.Object(kSampleSwayTargetPath, 0.0f, 0.0f, holder->GetTransform());
    if (target == nullptr)
        return nullptr;
    writer.Activate(target);
    Animator* animator = writer.Native<Animator>(*holder);
    if (animator == nullptr)
        return nullptr;
    animator->SetRuntimeAnimatorController(&controller);
    return Wrapper<RadirEngine::Animator>(animator);
}

// The canvas and the event system of a menu scene; on the camera's plane when there is one.
Transform* MenuCanvas(SampleUiBuilder& ui, Camera* camera = nullptr)
{
    ui.EventSystem();
    return SampleUiBuilder::TransformOf(ui.Canvas("Canvas", 0, camera));
}

SampleUiPlace Centred(float x, float y, float width, float height)
{
    return SampleUiPlace::At(Vector2f(0.5f, 0.5f), Vector2f(x, y), Vector2f(width, height));
}

// What every menu scene opens with: its camera clearing to `background`, the screens' animator and
// the canvas with its event system (on the camera's plane with `onCameraPlane`).
struct MenuScene
{
    Camera* camera = nullptr;
    RadirEngine::Animator* animator = nullptr;
    Transform* canvas = nullptr;
};

MenuScene OpenMenuScene(LevelSceneWriter& writer, SampleUiBuilder& ui,
    RuntimeAnimatorController& controller, const float (&background)[4], bool onCameraPlane = false)
{
    MenuScene scene;
    scene.camera = MainCamera(writer, background);
    scene.animator = MenuAnimator(writer, controller);
    scene.canvas = MenuCanvas(ui, onCameraPlane ? scene.camera : nullptr);
    return scene;
}

// A goal counter's number, which bumps (swells and settles) on the counter's trigger.
Game::GoalCounter* GoalCount(
    SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* canvas, const SampleUiPlace& place, int size)
{
    RadirEngine::UI::Text* count = ui.Label("Goal count", canvas, place, "0", size, kWhite);
    Radir::GameObject* countObject = SampleUiBuilder::ObjectOf(count);
    auto* counter = writer.Script<Game::GoalCounter>(countObject);
    Animator* bump = counter != nullptr
        ? BuildSampleBumpAnimator(writer, *countObject, Game::GoalCounter::kBumpTrigger, "OnBumpFinished")
        : nullptr;
    if (bump == nullptr)
        return nullptr;
    counter->label = count;
    counter->animator = Wrapper<RadirEngine::Animator>(bump);
    return counter;
}
} // namespace

bool BuildSampleMenuScene(SampleDataSession& session, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    SampleUiBuilder ui(writer);
    const MenuScene scene = OpenMenuScene(writer, ui, menuController, kSampleMenuBackground);
    RadirEngine::Animator* animator = scene.animator;
    Transform* canvas = scene.canvas;
    KeyLabel(ui, writer, "Title", canvas, Centred(0.0f, 180.0f, 900.0f, 160.0f), "menu.title", 120);
    AddSampleMenuMusic(writer);
    AddSampleSettingsButton(ui, writer, canvas, animator);
    Radir::GameObject* playObject = writer.Object("Play", 0.0f, 0.0f);
    writer.Activate(playObject);
    auto* play = writer.Script<Game::MenuSceneButton>(playObject);
    if (play != nullptr)
        play->animator = animator;
    ClickOn(ui,
        KeyImage(ui, writer, "Play button", canvas, Centred(0.0f, kSampleMenuPlayY, 400.0f, 120.0f), "menu.play"), play,
        "OnPressed");
    return Finish(session, writer, entries);
}

bool BuildSampleWorldSelectScene(SampleDataSession& session, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    SampleUiBuilder ui(writer);
    const MenuScene scene = OpenMenuScene(writer, ui, menuController, kSampleWorldSelectBackground);
    RadirEngine::Animator* animator = scene.animator;
    Transform* canvas = scene.canvas;
    if (canvas == nullptr)
        return false;
    KeyLabel(ui, writer, "Title", canvas, Centred(0.0f, 270.0f, 900.0f, 100.0f), "worlds.title", 64);
    AddSampleMenuMusic(writer);

    // The goal count at the top right: its caption and the counter's number.
    KeyLabel(ui, writer, "Goals caption", canvas, Centred(430.0f, 200.0f, 300.0f, 60.0f), "worlds.goals", 40);
    Game::GoalCounter* counter = GoalCount(ui, writer, canvas, Centred(430.0f, 135.0f, 300.0f, 90.0f), 52);
    if (counter == nullptr)
        return false;

    // The lock the world buttons copy over a locked world: a template kept under an inactive
    // holder, itself active so that its copies show.
    Radir::GameObject* templates = ui.Group("Templates", canvas, SampleUiPlace::Fill(), false);
    RadirEngine::UI::Image* lockImage
        = ui.Image("Lock", SampleUiBuilder::TransformOf(templates), SampleUiPlace::Fill(), SampleUiBuilder::ColourOf(kSampleLockColour));
    Radir::GameObject* lockObject = SampleUiBuilder::ObjectOf(lockImage);
    if (lockObject == nullptr)
        return false;
    // Below the world's name, which shows dimmed through the lock, as a locked level's shackle.
    ui.Image("Shackle", lockObject->GetTransform(), Centred(0.0f, -75.0f, 60.0f, 50.0f), kWhite);
    // The unlock, played when the world is first earned: the shackle opens (goes), and the lock
    // goes with the clip's closing event, which lets the screen take input again.
    auto* worldLock = writer.Script<Game::LockOverlay>(lockObject);
    Animator* unlock
        = BuildSampleOnceAnimator(writer, *lockObject, {{"Shackle", false}}, "OnUnlockFinished");
    if (worldLock == nullptr || unlock == nullptr)
        return false;
    unlock->SetEnabled(false);
    worldLock->animator = Wrapper<RadirEngine::Animator>(unlock);
    RadirEngine::GameObject* lockPrefab = Wrapper<RadirEngine::GameObject>(lockObject);

    // Everything the screen refers to is stored before it, its buttons' clicks after it.
    const int32_t worldCount = int32_t(GetSampleCatalogWorlds().size());
    auto* worlds = managed::ArrayOf<Game::WorldButton*>::New(worldCount);
    std::vector<RadirEngine::UI::Image*> images;
    for (int32_t w = 0; w < worldCount; ++w)
    {
        const std::string name = "World " + std::to_string(w + 1);
        const std::string key = "world." + std::to_string(w + 1);
        const float x = (float(w) - float(worldCount - 1) * 0.5f) * 2.0f * kSampleWorldButtonX;
        images.push_back(
            KeyImage(ui, writer, name.c_str(), canvas, Centred(x, kSampleWorldButtonY, 440.0f, 260.0f), key.c_str()));
        Radir::GameObject* buttonObject = images.back() != nullptr ? SampleUiBuilder::ObjectOf(images.back()) : nullptr;
        auto* world = writer.Script<Game::WorldButton>(buttonObject);
        if (world == nullptr)
            return false;
        world->lockPrefab = lockPrefab;
        world->lockParent = Wrapper<RadirEngine::Transform>(buttonObject->GetTransform());
        worlds->Data()[w] = world;
    }
    Radir::GameObject* screenObject = writer.Object("World select", 0.0f, 0.0f);
    writer.Activate(screenObject);
    auto* screen = writer.Script<Game::WorldSelectScreen>(screenObject);
    if (screen == nullptr)
        return false;
    screen->animator = animator;
    screen->goalCounter = counter;
    screen->worldButtons = worlds;
    for (int32_t w = 0; w < worldCount; ++w)
        ClickOn(ui, images[size_t(w)], screen, "OnWorldPressed", w);
    ClickOn(ui,
        KeyImage(ui, writer, "Back", canvas,
            SampleUiPlace::At(Vector2f(0.0f, 0.0f), Vector2f(40.0f, 40.0f), Vector2f(260.0f, 100.0f)), "menu.back"),
        screen, "OnBackPressed");
    return Finish(session, writer, entries);
}

namespace
{
constexpr const char* kPopupContent = "Content";
// The method a reveal's animation calls as it ends, on the tile and on its result.
constexpr const char* kRevealFinishedEvent = "OnAnimationFinished";
constexpr const char* kLockOverlay = "Lock";
constexpr const char* kProgressOverlay = "Progress";
constexpr const char* kTileGoalMarks[3] = {"Goal A", "Goal B", "Goal C"};

RadirEngine::RectTransform* RectOf(Radir::GameObject* gameObject)
{
    return gameObject != nullptr ? Wrapper<RadirEngine::RectTransform>(gameObject->GetTransform()) : nullptr;
}

// A popup stored hidden: a shade over the screen and a box with its text and a close button,
// shown by the shown bool of its animator, whose clips end the dialog's opening and closing (so
// that its close button answers once the box is up).
Game::PopupDialog* Popup(
    SampleUiBuilder& ui, LevelSceneWriter& writer, const char* name, Transform* canvas, const char* key)
{
    Radir::GameObject* popup = ui.Group(name, canvas, SampleUiPlace::Fill(), false);
    Radir::GameObject* content = ui.Group(kPopupContent, SampleUiBuilder::TransformOf(popup), SampleUiPlace::Fill());
    Transform* inside = SampleUiBuilder::TransformOf(content);
    ui.Image("Shade", inside, SampleUiPlace::Fill(), SampleUiBuilder::ColourOf(kSamplePopupShade));
    RadirEngine::UI::Image* box = ui.Image(
        "Box", inside, Centred(0.0f, 0.0f, kSamplePopupWidth, kSamplePopupHeight), SampleUiBuilder::ColourOf(kSamplePopupColour));
    Transform* boxTransform = SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(box));
    KeyLabel(ui, writer, "Text", boxTransform, Centred(0.0f, 50.0f, kSamplePopupWidth - 40.0f, 100.0f), key, 44);
    RadirEngine::UI::Button* close = ClickOn(ui,
        KeyImage(ui, writer, "Close", boxTransform, Centred(0.0f, kSamplePopupOkY, 220.0f, 90.0f), "levels.ok"),
        nullptr, "Hide");
    Animator* animator = popup != nullptr
        ? BuildSampleToggleAnimator(
              writer, *popup, kPopupContent, Game::kPanelShownBool, true, false, {}, "OnShowFinished", "OnHideFinished")
        : nullptr;
    auto* dialog = writer.Script<Game::PopupDialog>(popup);
    if (dialog == nullptr || close == nullptr || animator == nullptr)
        return nullptr;
    // The dialog hides itself on the close button's click.
    close->m_OnClick->m_PersistentCalls->m_Calls->Clear();
    dialog->animator = Wrapper<RadirEngine::Animator>(animator);
    dialog->closeButton = close;
    return dialog;
}

// The overlays a tile copies over itself by its level's state, each a template under `holder`.
struct TileOverlays
{
    RadirEngine::GameObject* lock = nullptr;
    RadirEngine::GameObject* progress = nullptr;
    RadirEngine::GameObject* result = nullptr;
    RadirEngine::GameObject* specialCompleted = nullptr;
};

// A locked level: a shade, and below the name either a shackle or the goals the level needs.
RadirEngine::GameObject* LockOverlayTemplate(SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* holder)
{
    RadirEngine::UI::Image* shade = ui.Image(kLockOverlay, holder, SampleUiPlace::Fill(), SampleUiBuilder::ColourOf(kSampleLockColour));
    Radir::GameObject* lockObject = SampleUiBuilder::ObjectOf(shade);
    if (lockObject == nullptr)
        return nullptr;
    Transform* inside = lockObject->GetTransform();
    Radir::GameObject* plain
        = SampleUiBuilder::ObjectOf(ui.Image("Shackle", inside, Centred(0.0f, -90.0f, 70.0f, 60.0f), kWhite));
    Radir::GameObject* goals = SampleUiBuilder::ObjectOf(
        ui.Image("Goal mark", inside, Centred(-40.0f, -90.0f, 50.0f, 50.0f), SampleUiBuilder::ColourOf(kSampleButtonColour)));
    RadirEngine::UI::Text* count
        = ui.Label("Goals needed", inside, Centred(30.0f, -90.0f, 80.0f, 70.0f), "0", 52, kWhite);
    auto* lock = writer.Script<Game::LevelTileLock>(lockObject);
    if (lock == nullptr)
        return nullptr;
    lock->countText = count;
    lock->plainMarker = Wrapper<RadirEngine::GameObject>(plain);
    lock->goalsMarker = Wrapper<RadirEngine::GameObject>(goals);
    return Wrapper<RadirEngine::GameObject>(lockObject);
}

// An open level: a bar of how far the player has come.
RadirEngine::GameObject* ProgressOverlayTemplate(
    SampleUiBuilder& ui, LevelSceneWriter& writer, Sprite& sprite, Transform* holder)
{
    const SampleUiPlace bar = SampleUiPlace::At(Vector2f(0.5f, 0.0f), Vector2f(0.0f, 60.0f), Vector2f(300.0f, 30.0f));
    RadirEngine::UI::Image* back = ui.Image(kProgressOverlay, holder, bar, RadirEngine::Color {0.0f, 0.0f, 0.0f, 0.4f});
    Radir::GameObject* backObject = SampleUiBuilder::ObjectOf(back);
    if (backObject == nullptr)
        return nullptr;
    RadirEngine::UI::Image* fill = ui.Image("Fill", backObject->GetTransform(), SampleUiPlace::Fill(), kWhite, &sprite);
    auto* progress = writer.Script<Game::LevelTileProgress>(backObject);
    if (progress == nullptr || fill == nullptr)
        return nullptr;
    fill->m_Type = RadirEngine::UI::ImageDrawMode::Filled;
    fill->m_FillMethod = RadirEngine::UI::ImageFillShape::Horizontal;
    fill->m_FillAmount = 0.0f;
    progress->fill = fill;
    return Wrapper<RadirEngine::GameObject>(backObject);
}

// A completed level's result along the tile's foot, on a dark plate: its best time, its medals
// and the three goal marks, each a dim slot under the mark that its own layer of the result's
// animator shows while the goal is held, or from the goal's reveal on (whose clip ends the step).
RadirEngine::GameObject* ResultOverlayTemplate(
    SampleUiBuilder& ui, LevelSceneWriter& writer, Sprite& circle, Transform* holder)
{
    const SampleUiPlace strip = SampleUiPlace::At(Vector2f(0.5f, 0.0f), Vector2f(0.0f, kSampleTileResultBottom),
        Vector2f(kSampleTileResultWidth, kSampleTileResultHeight));
    RadirEngine::UI::Image* plate = ui.Image("Result", holder, strip, SampleUiBuilder::ColourOf(kSampleTileResultPlate));
    Radir::GameObject* resultObject = SampleUiBuilder::ObjectOf(plate);
    if (resultObject == nullptr)
        return nullptr;
    plate->m_RaycastTarget = false;
    Transform* inside = resultObject->GetTransform();
    RadirEngine::UI::Text* time
        = ui.Label("Time", inside, Centred(kSampleTileTimeX, 0.0f, 180.0f, kSampleTileResultHeight), "", 36, kWhite);
    Game::SpriteByIndex* medals = AddSampleMedals(writer, ui, "Medals", inside,
        Centred(kSampleTileMedalsX, 0.0f, kSampleTileMedalsWidth, kSampleTileMedalsWidth / 3.0f));
    using Result = Game::LevelTileResult;
    std::vector<SampleFlagLayer> layers;
    for (int goal = 0; goal < 3; ++goal)
    {
        const SampleUiPlace place
            = Centred(kSampleTileGoalMarkX[goal], 0.0f, kSampleTileGoalMarkSize, kSampleTileGoalMarkSize);
        RadirEngine::UI::Image* slot = ui.Image("Goal slot", inside, place, SampleUiBuilder::ColourOf(kSampleTileGoalSlot), &circle);
        RadirEngine::UI::Image* mark
            = ui.Image(kTileGoalMarks[goal], inside, place, SampleUiBuilder::ColourOf(kSampleTileGoalHeld), &circle, false);
        if (slot == nullptr || mark == nullptr)
            return nullptr;
        slot->m_RaycastTarget = mark->m_RaycastTarget = false;
        layers.push_back({kTileGoalMarks[goal], Result::kGoalMissingBools[goal], Result::kGoalTriggers[goal]});
    }
    Animator* animator = BuildSampleFlagLayersAnimator(writer, *resultObject, layers, kRevealFinishedEvent);
    auto* result = writer.Script<Game::LevelTileResult>(resultObject);
    if (result == nullptr || animator == nullptr || medals == nullptr)
        return nullptr;
    result->timeText = time;
    result->medals = medals;
    result->animator = Wrapper<RadirEngine::Animator>(animator);
    return Wrapper<RadirEngine::GameObject>(resultObject);
}

TileOverlays OverlayTemplates(
    SampleUiBuilder& ui, LevelSceneWriter& writer, Sprite& sprite, Sprite& circle, Transform* holder)
{
    TileOverlays overlays;
    overlays.lock = LockOverlayTemplate(ui, writer, holder);
    overlays.progress = ProgressOverlayTemplate(ui, writer, sprite, holder);
    overlays.result = ResultOverlayTemplate(ui, writer, circle, holder);
    const SampleUiPlace mark = SampleUiPlace::At(Vector2f(0.5f, 0.0f), Vector2f(0.0f, 70.0f), Vector2f(60.0f, 60.0f));
    overlays.specialCompleted
        = Wrapper<RadirEngine::GameObject>(SampleUiBuilder::ObjectOf(ui.Image("Completed", holder, mark, kWhite)));
    return overlays;
}

// A completed level's leaderboard, between the tile's name and its result: the rows of the chosen
// list over a board that opens the service's own view, the two tabs at its left. Hidden until
// its scores come (the shown bool of its animator).
RadirEngine::GameObject* LeaderboardPanelTemplate(SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* holder)
{
    Radir::GameObject* panelObject = ui.Group("Leaderboard", holder, Centred(0.0f, -90.0f, 380.0f, 96.0f));
    Radir::GameObject* content
        = ui.Group(kSampleLeaderboardContent, SampleUiBuilder::TransformOf(panelObject), SampleUiPlace::Fill());
    Transform* inside = SampleUiBuilder::TransformOf(content);
    RadirEngine::UI::Image* board
        = ui.Image("Board", inside, Centred(55.0f, 0.0f, 270.0f, 96.0f), SampleUiBuilder::ColourOf(kSampleLeaderboardBoardColour));
    // The rows lie on the board, so that a tap on them opens the view too.
    Transform* onBoard = SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(board));
    RadirEngine::UI::Text* names = ui.Label("Names", onBoard, Centred(-35.0f, 0.0f, 190.0f, 90.0f), "", 20, kWhite, 3);
    RadirEngine::UI::Text* scores = ui.Label("Scores", onBoard, Centred(95.0f, 0.0f, 76.0f, 90.0f), "", 20, kWhite, 5);
    UI::CanvasGroup* group = panelObject != nullptr ? writer.Native<UI::CanvasGroup>(*panelObject) : nullptr;
    Animator* animator = panelObject != nullptr
        ? BuildSampleToggleAnimator(writer, *panelObject, kSampleLeaderboardContent,
            Game::LevelLeaderboardPanel::kShownBool, true, false, {Game::LevelLeaderboardPanel::kLoadingBool})
        : nullptr;
    auto* panel = writer.Script<Game::LevelLeaderboardPanel>(panelObject);
    if (panel == nullptr || group == nullptr || animator == nullptr || board == nullptr)
        return nullptr;
    panel->canvasGroup = Wrapper<RadirEngine::CanvasGroup>(group);
    panel->animator = Wrapper<RadirEngine::Animator>(animator);
    panel->namesText = names;
    panel->scoresText = scores;
    // The tabs and the board call the panel, so they come after it.
    RadirEngine::UI::Selectable** tabs[2] = {&panel->topTab, &panel->aroundTab};
    const char* methods[2] = {"OnTopTabPressed", "OnAroundTabPressed"};
    const char* keys[2] = {"results.leaderboard.all", "results.leaderboard.friends"};
    for (int tab = 0; tab < 2; ++tab)
    {
        RadirEngine::UI::Button* button
            = ui.Button("Tab", inside, Centred(-138.0f, tab == 0 ? 24.0f : -24.0f, 104.0f, 44.0f),
                SampleUiBuilder::ColourOf(kSampleLeaderboardBoardColour), panel, methods[tab]);
        KeyLabel(ui, writer, "Label", SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(button)),
            SampleUiPlace::Fill(), keys[tab], 20);
        *tabs[tab] = button;
    }
    if (ui.ButtonOn(board, panel, "OnOpenPressed") == nullptr || panel->topTab == nullptr
        || panel->aroundTab == nullptr)
        return nullptr;
    return Wrapper<RadirEngine::GameObject>(panelObject);
}

// The tile the screen copies once a level: stretched over the strip's height (the screen sets its
// horizontal offsets), its name and number, and a click that the tile reports to the screen.
RadirEngine::GameObject* TileTemplate(SampleUiBuilder& ui, LevelSceneWriter& writer, Sprite& circle,
    Transform* holder, const TileOverlays& overlays, RadirEngine::GameObject* leaderboardPanel)
{
    SampleUiPlace place;
    place.anchorMin = Vector2f(0.0f, 0.0f);
    place.anchorMax = Vector2f(0.0f, 1.0f);
    place.size = Vector2f(kSampleLevelTileWidth, 0.0f);
    RadirEngine::UI::Image* image = ui.Image("Tile", holder, place, SampleUiBuilder::ColourOf(kSampleButtonColour));
    Radir::GameObject* tileObject = SampleUiBuilder::ObjectOf(image);
    if (tileObject == nullptr)
        return nullptr;
    Transform* inside = tileObject->GetTransform();
    RadirEngine::UI::Text* number = ui.Label("Number", inside, Centred(0.0f, 120.0f, 360.0f, 80.0f), "", 60, kWhite);
    RadirEngine::UI::Text* name = ui.Label("Name", inside, Centred(0.0f, 10.0f, 380.0f, 80.0f), "", 44, kWhite);
    // The special level's badge in the upper left corner; the other tiles drop it.
    RadirEngine::UI::Image* badge = ui.Image("Special badge", inside,
        Centred(kSampleTileBadgeX, kSampleTileBadgeY, kSampleTileBadgeSize, kSampleTileBadgeSize),
        SampleUiBuilder::ColourOf(kSampleTileBadgeColour), &circle);
    UI::CanvasGroup* group = writer.Native<UI::CanvasGroup>(*tileObject);
    // The reveals of an unlock (the lock goes) and of a result or a special level's completion
    // (the progress bar goes), each ended by its clip's closing event. The overlays are children
    // named as their templates.
    using Tile = Game::LevelTile;
    Animator* animator = BuildSampleTriggerAnimator(writer, *tileObject, {"Name", kLockOverlay, kProgressOverlay},
        {{nullptr, {true, true, true}}, {Tile::kUnlockTrigger, {true, false, true}},
            {Tile::kResultTrigger, {true, true, false}}, {Tile::kSpecialCompletedTrigger, {true, true, false}}},
        {}, kRevealFinishedEvent);
    auto* tile = writer.Script<Game::LevelTile>(tileObject);
    if (tile == nullptr || group == nullptr || animator == nullptr || badge == nullptr)
        return nullptr;
    badge->m_RaycastTarget = false;
    tile->specialBadge = Wrapper<RadirEngine::GameObject>(SampleUiBuilder::ObjectOf(badge));
    tile->animator = Wrapper<RadirEngine::Animator>(animator);
    tile->canvasGroup = Wrapper<RadirEngine::CanvasGroup>(group);
    tile->nameText = name;
    tile->numberText = number;
    tile->lockPrefab = overlays.lock;
    tile->progressPrefab = overlays.progress;
    tile->resultPrefab = overlays.result;
    tile->specialCompletedPrefab = overlays.specialCompleted;
    tile->leaderboardPanelPrefab = leaderboardPanel;
    if (ui.ButtonOn(image, tile, "OnClicked") == nullptr)
        return nullptr;
    return Wrapper<RadirEngine::GameObject>(tileObject);
}

// The scroll view of the strip and its content, paged: the scroll rect, the snap scroller and
// the page snapper on one object that catches the drags.
struct LevelStrip
{
    RadirEngine::RectTransform* content = nullptr;
    Game::SnapScroller* scroller = nullptr;
    Game::PageSnapper* pager = nullptr;
};

LevelStrip Strip(SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* canvas)
{
    LevelStrip strip;
    RadirEngine::UI::Image* view = ui.Image("Levels", canvas,
        Centred(0.0f, kSampleLevelStripY, SampleUiBuilder::kReferenceWidth, kSampleLevelStripHeight),
        RadirEngine::Color {1.0f, 1.0f, 1.0f, 0.0f});
    Radir::GameObject* viewObject = SampleUiBuilder::ObjectOf(view);
    SampleUiPlace left;
    left.anchorMin = Vector2f(0.0f, 0.0f);
    left.anchorMax = Vector2f(0.0f, 1.0f);
    left.pivot = Vector2f(0.0f, 0.5f);
    left.size = Vector2f(SampleUiBuilder::kReferenceWidth, 0.0f);
    Radir::GameObject* content = ui.Group("Content", SampleUiBuilder::TransformOf(viewObject), left);
    auto* scroll = writer.Script<RadirEngine::UI::ScrollRect>(viewObject, RadirEngine::UI::kWidgetsImageName);
    if (scroll == nullptr || content == nullptr)
        return strip;
    scroll->m_Content = RectOf(content);
    scroll->m_Viewport = RectOf(viewObject);
    scroll->m_Horizontal = true;
    scroll->m_Vertical = false;
    strip.content = RectOf(content);
    strip.scroller = writer.Script<Game::SnapScroller>(viewObject);
    if (strip.scroller != nullptr)
        strip.scroller->scrollRect = scroll;
    strip.pager = writer.Script<Game::PageSnapper>(viewObject);
    return strip;
}
} // namespace

namespace
{
// The camera's blur and what turns it on while a popup is out.
bool AddPopupBlur(LevelSceneWriter& writer, Camera& camera, std::initializer_list<Game::PopupDialog*> popups)
{
    Radir::Material* material = CreateSampleMenuBlurMaterial(writer);
    auto* blur = writer.Script<Game::MenuBlurEffect>(&camera.GetGameObject());
    if (material == nullptr || blur == nullptr)
        return false;
    blur->material = Wrapper<RadirEngine::Material>(material);
    auto* follower = writer.Script<Game::MenuBlurPopups>(&camera.GetGameObject());
    if (follower == nullptr)
        return false;
    follower->effect = blur;
    follower->popups = managed::ArrayOf<Game::PopupDialog*>::New(int32_t(popups.size()));
    int32_t at = 0;
    for (Game::PopupDialog* popup : popups)
        follower->popups->Data()[at++] = popup;
    return true;
}
} // namespace

bool BuildSampleLevelSelectScene(SampleDataSession& session, Sprite& sprite, Sprite& circle,
    RuntimeAnimatorController& menuController, std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    SampleUiBuilder ui(writer);
    // The tiles find their place in the view through the main camera: the canvas lies in front
    // of it.
    const MenuScene scene = OpenMenuScene(writer, ui, menuController, kSampleLevelSelectBackground, true);
    Camera* camera = scene.camera;
    RadirEngine::Animator* animator = scene.animator;
    Transform* canvas = scene.canvas;
    if (canvas == nullptr || camera == nullptr)
        return false;
    Radir::GameObject* templates = ui.Group("Templates", canvas, SampleUiPlace::Fill(), false);
    Transform* templatesTransform = SampleUiBuilder::TransformOf(templates);
    const TileOverlays overlays = OverlayTemplates(ui, writer, sprite, circle, templatesTransform);
    RadirEngine::GameObject* leaderboardPanel = LeaderboardPanelTemplate(ui, writer, templatesTransform);
    RadirEngine::GameObject* tilePrefab = TileTemplate(ui, writer, circle, templatesTransform, overlays, leaderboardPanel);
    const LevelStrip strip = Strip(ui, writer, canvas);

    // The goal count at the top right, the buttons (hidden while the screen enters) and the
    // popups over everything.
    KeyLabel(ui, writer, "Goals caption", canvas, Centred(500.0f, 320.0f, 300.0f, 50.0f), "worlds.goals", 36);
    Game::GoalCounter* counter = GoalCount(ui, writer, canvas, Centred(500.0f, 265.0f, 300.0f, 70.0f), 48);
    Radir::GameObject* controls = ui.Group("Controls", canvas, SampleUiPlace::Fill());
    Transform* controlsTransform = SampleUiBuilder::TransformOf(controls);
    RadirEngine::UI::Image* play
        = KeyImage(ui, writer, "Play", controlsTransform, Centred(0.0f, -300.0f, 300.0f, 100.0f), "menu.play");
    RadirEngine::UI::Image* back = KeyImage(ui, writer, "Back", controlsTransform,
        SampleUiPlace::At(Vector2f(0.0f, 0.0f), Vector2f(40.0f, 40.0f), Vector2f(260.0f, 100.0f)), "menu.back");
    RadirEngine::UI::Image* previous = ui.Image("Previous", controlsTransform,
        Centred(-600.0f, kSampleLevelStripY, 80.0f, 120.0f), SampleUiBuilder::ColourOf(kSampleButtonColour));
    RadirEngine::UI::Image* next = ui.Image(
        "Next", controlsTransform, Centred(600.0f, kSampleLevelStripY, 80.0f, 120.0f), SampleUiBuilder::ColourOf(kSampleButtonColour));
    // The popups on a canvas of their own over the camera's image, which blurs behind them.
    Transform* popupCanvas = SampleUiBuilder::TransformOf(ui.Canvas("Popup canvas", 1));
    Game::PopupDialog* goals = Popup(ui, writer, "Goals popup", popupCanvas, "levels.goals");
    Game::PopupDialog* goalsNeeded = Popup(ui, writer, "Goals needed popup", popupCanvas, "levels.goalsNeeded");
    Game::PopupDialog* locked = Popup(ui, writer, "Locked popup", popupCanvas, "levels.locked");
    if (counter == nullptr || tilePrefab == nullptr || leaderboardPanel == nullptr || strip.pager == nullptr
        || goals == nullptr || goalsNeeded == nullptr || locked == nullptr
        || !AddPopupBlur(writer, *camera, {goals, goalsNeeded, locked}))
        return false;

    // After everything it refers to; the buttons' clicks after it.
    Radir::GameObject* screenObject = writer.Object("Level select", 0.0f, 0.0f);
    writer.Activate(screenObject);
    auto* screen = writer.Script<Game::LevelSelectScreen>(screenObject);
    if (screen == nullptr)
        return false;
    screen->content = strip.content;
    screen->tilePrefab = tilePrefab;
    screen->spacing = kSampleLevelSpacing;
    screen->tileWidth = kSampleLevelTileWidth;
    screen->animator = animator;
    screen->controls = Wrapper<RadirEngine::GameObject>(controls);
    screen->scroller = strip.scroller;
    screen->pager = strip.pager;
    screen->goalCounter = counter;
    screen->goalsPopup = goals;
    screen->goalsNeededPopup = goalsNeeded;
    screen->lockedPopup = locked;
    ClickOn(ui, play, screen, "OnPlayPressed");
    ClickOn(ui, back, screen, "OnBackPressed");
    ClickOn(ui, previous, screen, "OnPreviousPressed");
    ClickOn(ui, next, screen, "OnNextPressed");
    return Finish(session, writer, entries);
}

namespace
{
// The back button of the settings' pages, leaving through the screen's `animator`.
void BackToSettings(SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* canvas, RadirEngine::Animator* animator)
{
    Radir::GameObject* buttonObject = writer.Object("Back to settings", 0.0f, 0.0f);
    writer.Activate(buttonObject);
    auto* button = writer.Script<Game::SettingsSceneButton>(buttonObject);
    if (button == nullptr)
        return;
    button->animator = animator;
    ClickOn(ui,
        KeyImage(ui, writer, "Back", canvas, Centred(kSampleBackX, kSampleBackY, 260.0f, 100.0f), "menu.back"),
        button, "OnPressed");
}
} // namespace

bool BuildSampleCreditsScene(SampleDataSession& session, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    SampleUiBuilder ui(writer);
    const MenuScene scene = OpenMenuScene(writer, ui, menuController, kSampleCreditsBackground);
    RadirEngine::Animator* animator = scene.animator;
    Transform* canvas = scene.canvas;
    if (canvas == nullptr)
        return false;
    AddSampleMenuMusic(writer);
    // The view catches the drags (a clear image) and clips the lines scrolled out of it.
    RadirEngine::UI::Image* view = ui.Image("Credits", canvas,
        Centred(0.0f, kSampleCreditsViewY, kSampleCreditsViewWidth, kSampleCreditsViewHeight),
        RadirEngine::Color {1.0f, 1.0f, 1.0f, 0.0f});
    Radir::GameObject* viewObject = SampleUiBuilder::ObjectOf(view);
    SampleUiPlace top;
    top.anchorMin = Vector2f(0.0f, 1.0f);
    top.anchorMax = Vector2f(1.0f, 1.0f);
    top.pivot = Vector2f(0.5f, 1.0f);
    top.size = Vector2f(0.0f, kSampleCreditsContentHeight);
    Radir::GameObject* content = ui.Group("Content", SampleUiBuilder::TransformOf(viewObject), top);
    RadirEngine::UI::Text* lines
        = ui.Label("Lines", SampleUiBuilder::TransformOf(content), SampleUiPlace::Fill(), "", 52, kWhite, 1);
    auto* composed = writer.Script<Game::ComposedText>(SampleUiBuilder::ObjectOf(lines));
    writer.Script<RadirEngine::UI::RectClipMask>(viewObject, RadirEngine::UI::kWidgetsImageName);
    auto* scroll = writer.Script<RadirEngine::UI::ScrollRect>(viewObject, RadirEngine::UI::kWidgetsImageName);
    if (composed == nullptr || scroll == nullptr || content == nullptr || lines == nullptr)
        return false;
    lines->m_FontData->m_RichText = true;
    composed->label = lines;
    scroll->m_Content = RectOf(content);
    scroll->m_Viewport = RectOf(viewObject);
    scroll->m_Horizontal = false;
    scroll->m_Vertical = true;
    if (writer.Script<Game::AutoScrollView>(viewObject) == nullptr)
        return false;
    BackToSettings(ui, writer, canvas, animator);
    return Finish(session, writer, entries);
}

bool BuildSampleTutorialScene(SampleDataSession& session, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    SampleUiBuilder ui(writer);
    const MenuScene scene = OpenMenuScene(writer, ui, menuController, kSampleTutorialBackground);
    RadirEngine::Animator* animator = scene.animator;
    Transform* canvas = scene.canvas;
    if (canvas == nullptr)
        return false;
    AddSampleMenuMusic(writer);
    KeyLabel(ui, writer, "Title", canvas, Centred(0.0f, 300.0f, 900.0f, 100.0f), "tutorial.title", 64);
    // Each half of the screen: what a tap there does.
    const struct
    {
        const char* name;
        const float (&colour)[4];
        float x;
        const char* side;
        const char* action;
    } halves[] = {
        {"Left half", kSampleTutorialLeftColour, -320.0f, "tutorial.left", "tutorial.colour"},
        {"Right half", kSampleTutorialRightColour, 320.0f, "tutorial.right", "tutorial.jump"},
    };
    for (const auto& half : halves)
    {
        RadirEngine::UI::Image* panel
            = ui.Image(half.name, canvas, Centred(half.x, 40.0f, 600.0f, 340.0f), SampleUiBuilder::ColourOf(half.colour));
        Transform* inside = SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(panel));
        if (inside == nullptr)
            return false;
        panel->m_RaycastTarget = false;
        KeyLabel(ui, writer, "Side", inside, Centred(0.0f, 110.0f, 560.0f, 80.0f), half.side, 48);
        KeyLabel(ui, writer, "Action", inside, Centred(0.0f, -40.0f, 560.0f, 180.0f), half.action, 38);
    }
    KeyLabel(ui, writer, "Ground", canvas, Centred(0.0f, -180.0f, 1200.0f, 60.0f), "tutorial.ground", 40);
    KeyLabel(ui, writer, "Swapped", canvas, Centred(130.0f, -250.0f, 1000.0f, 50.0f), "tutorial.swapped", 28);
    BackToSettings(ui, writer, canvas, animator);
    return Finish(session, writer, entries);
}
