#include "Tools/SampleDataBuilder/SampleMenuScenes.h"

#include "Game/Flow/BootSequence.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Flow/Screens/LocalisedLabels.h"
#include "Game/Flow/Screens/LockOverlay.h"
#include "Game/Flow/Screens/MenuSceneButton.h"
#include "Game/Flow/Screens/WorldButton.h"
#include "Game/Flow/Screens/WorldSelectScreen.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Audio/components/AudioListener.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "ScriptApi/Events/PersistentEventCallGroup.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleSettingsScene.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

#include <optional>
#include <string>

namespace
{
// The scene's main camera: orthographic, size 5, looking at the origin from in front of it; it
// hears the scene (the menus' sounds).
Camera* MainCamera(LevelSceneWriter& writer, const float (&background)[4])
{
    Radir::GameObject* cameraObject = writer.Object("Main Camera", 0.0f, 0.0f);
    if (cameraObject == nullptr)
        return nullptr;
    cameraObject->SetTag(5);
    cameraObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, -10.0f));
    Camera* camera = writer.Native<Camera>(*cameraObject);
    if (camera != nullptr)
    {
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);
        camera->SetClearFlags(Camera::kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(background[0], background[1], background[2], background[3]));
    }
    writer.Native<AudioListener>(*cameraObject);
    writer.Activate(cameraObject);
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
RadirEngine::Color ColourOf(const float (&colour)[4])
{
    return {colour[0], colour[1], colour[2], colour[3]};
}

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
    RadirEngine::UI::Image* image = ui.Image(name, parent, place, ColourOf(kSampleButtonColour));
    Radir::GameObject* object = image != nullptr ? SampleUiBuilder::ObjectOf(image) : nullptr;
    if (object != nullptr)
        KeyLabel(ui, writer, "Label", object->GetTransform(), SampleUiPlace::Fill(), key, 44);
    return image;
}

// The button on the image: its click calls `method` of `target`, with `argument` when there is
// one.
RadirEngine::UI::Button* ClickOn(SampleUiBuilder& ui, RadirEngine::UI::Image* image,
    RadirEngine::MonoBehaviour* target, const char* method, std::optional<int32_t> argument = std::nullopt)
{
    RadirEngine::UI::Button* button = ui.ButtonOn(image, target, method);
    if (button != nullptr && argument)
    {
        button->m_OnClick->m_PersistentCalls->m_Calls->Clear();
        SampleUiBuilder::AddClickCall(*button, target, method, *argument);
    }
    return button;
}

// The menus' animator on its own object, a bar below the canvas that it slides and fades.
RadirEngine::Animator* MenuAnimator(LevelSceneWriter& writer, Sprite& sprite, RuntimeAnimatorController& controller)
{
    Radir::GameObject* holder = writer.Object("Screen animator", 0.0f, -4.2f);
    if (holder == nullptr)
        return nullptr;
    writer.Activate(holder);
    Block(writer, sprite, kSampleSwayTargetPath, holder->GetTransform(), 0.0f, 0.0f, 1.0f, 0.2f,
        ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    Animator* animator = writer.Native<Animator>(*holder);
    if (animator == nullptr)
        return nullptr;
    animator->SetRuntimeAnimatorController(&controller);
    return Wrapper<RadirEngine::Animator>(animator);
}

// The canvas and the event system of a menu scene.
Transform* MenuCanvas(SampleUiBuilder& ui)
{
    ui.EventSystem();
    return SampleUiBuilder::TransformOf(ui.Canvas("Canvas"));
}

SampleUiPlace Centred(float x, float y, float width, float height)
{
    return SampleUiPlace::At(Vector2f(0.5f, 0.5f), Vector2f(x, y), Vector2f(width, height));
}
} // namespace

bool BuildSampleMenuScene(SampleDataSession& session, Sprite& sprite, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    SampleUiBuilder ui(writer);
    MainCamera(writer, kSampleMenuBackground);
    RadirEngine::Animator* animator = MenuAnimator(writer, sprite, menuController);
    Transform* canvas = MenuCanvas(ui);
    KeyLabel(ui, writer, "Title", canvas, Centred(0.0f, 180.0f, 900.0f, 160.0f), "menu.title", 120);
    AddSampleMenuMusic(writer);
    AddSampleSettingsButton(ui, writer, canvas, animator);
    Radir::GameObject* playObject = writer.Object("Play", 0.0f, 0.0f);
    writer.Activate(playObject);
    auto* play = writer.Script<Game::MenuSceneButton>(playObject);
    if (play != nullptr)
        play->animator = animator;
    ClickOn(ui, KeyImage(ui, writer, "Play button", canvas, Centred(0.0f, kSampleMenuPlayY, 400.0f, 120.0f), "menu.play"),
        play, "OnPressed");
    return Finish(session, writer, entries);
}

bool BuildSampleWorldSelectScene(SampleDataSession& session, Sprite& sprite,
    RuntimeAnimatorController& menuController, std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    SampleUiBuilder ui(writer);
    MainCamera(writer, kSampleWorldSelectBackground);
    RadirEngine::Animator* animator = MenuAnimator(writer, sprite, menuController);
    Transform* canvas = MenuCanvas(ui);
    if (canvas == nullptr)
        return false;
    KeyLabel(ui, writer, "Title", canvas, Centred(0.0f, 270.0f, 900.0f, 100.0f), "worlds.title", 64);
    AddSampleMenuMusic(writer);

    // The goal count at the top right: its caption and the counter's number.
    KeyLabel(ui, writer, "Goals caption", canvas, Centred(430.0f, 200.0f, 300.0f, 60.0f), "worlds.goals", 40);
    RadirEngine::UI::Text* count = ui.Label("Goal count", canvas, Centred(430.0f, 135.0f, 300.0f, 90.0f), "0", 52, kWhite);
    auto* counter = writer.Script<Game::GoalCounter>(SampleUiBuilder::ObjectOf(count));
    if (counter == nullptr)
        return false;
    counter->label = count;

    // The lock the world buttons copy over a locked world: a template kept under an inactive
    // holder, itself active so that its copies show.
    Radir::GameObject* templates = ui.Group("Templates", canvas, SampleUiPlace::Fill(), false);
    RadirEngine::UI::Image* lockImage
        = ui.Image("Lock", SampleUiBuilder::TransformOf(templates), SampleUiPlace::Fill(), ColourOf(kSampleLockColour));
    Radir::GameObject* lockObject = SampleUiBuilder::ObjectOf(lockImage);
    if (lockObject == nullptr)
        return false;
    ui.Image("Shackle", lockObject->GetTransform(), Centred(0.0f, 20.0f, 60.0f, 50.0f), kWhite);
    writer.Script<Game::LockOverlay>(lockObject);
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
