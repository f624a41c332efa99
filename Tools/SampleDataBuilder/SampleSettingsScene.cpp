/*
 * Builds the settings scene object by object through a LevelSceneWriter, with a SampleUiBuilder on
 * top of it for images, labels and buttons. Small helpers make a localised label, image, button,
 * switch or slider and give null on failure; the row builders combine them and attach the game's
 * scripts to the controls. Order matters twice over: a script has to exist before a stored call
 * can name it as target, and later children of the canvas cover earlier ones. Two further
 * functions add the menus' music and the main menu's settings button.
 */
#include "Tools/SampleDataBuilder/SampleSettingsScene.h"

#include "Game/Flow/MusicSlider.h"
#include "Game/Flow/MusicToggle.h"
#include "Game/Flow/Screens/ButtonSound.h"
#include "Game/Flow/Screens/EffectsSlider.h"
#include "Game/Flow/Screens/EffectsToggle.h"
#include "Game/Flow/Screens/LanguageSwitch.h"
#include "Game/Flow/Screens/MenuSceneButton.h"
#include "Game/Flow/Screens/SettingsScreen.h"
#include "Game/Flow/Sound/MusicChooser.h"
#include "Game/Flow/SwapSidesToggle.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Audio/clip/AudioClip.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "ScriptApi/Events/PersistentCallArguments.h"
#include "ScriptApi/Events/PersistentEventCall.h"
#include "ScriptApi/Events/PersistentEventCallGroup.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/Slider.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/WidgetsNames.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleToggleAnimator.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

namespace
{
using Place = SampleUiPlace;
using RadirEngine::UI::kWidgetsImageName;

constexpr RadirEngine::Color kSettingsInk {1.0f, 1.0f, 1.0f, 1.0f};
constexpr RadirEngine::Color kTrack {0.12f, 0.08f, 0.14f, 1.0f};
constexpr RadirEngine::Color kShade {0.0f, 0.0f, 0.0f, 0.6f};

// x and y count from the parent's centre, so nested parts such as a check mark or an answer are
// placed relative to what holds them, not to the screen.
Place Centred(float x, float y, float width, float height)
{
    return Place::At({0.5f, 0.5f}, {x, y}, {width, height});
}

// Turns an object's transform into the wrapper type that the slider's rect fields hold; a null
// object gives null.
RadirEngine::RectTransform* RectOf(Radir::GameObject* gameObject)
{
    return gameObject != nullptr ? Wrapper<RadirEngine::RectTransform>(gameObject->GetTransform()) : nullptr;
}

// A label of the key's localised text; null when it cannot be made.
RadirEngine::UI::Text* KeyLabel(SampleUiBuilder& ui, LevelSceneWriter& writer, const char* name, Transform* parent,
    const Place& place, const char* key, int32_t fontSize, int32_t alignment = 4)
{
    // The key is also the label's initial text, before LocaliseSampleLabel ties the label to it.
    RadirEngine::UI::Text* label = ui.Label(name, parent, place, key, fontSize, kSettingsInk, alignment);
    return LocaliseSampleLabel(writer, label, key) ? label : nullptr;
}

// A call of `method` on `target` in the event's stored calls, in `mode`.
RadirEngine::Events::PersistentEventCall* AddCall(RadirEngine::Events::PersistentEventCallGroup* calls,
    RadirEngine::MonoBehaviour* target, const char* method, RadirEngine::Events::PersistentCallMode mode)
{
    RadirEngine::Events::PersistentEventCall* call = RadirEngine::Events::PersistentEventCall::New();
    // Target and method name together identify what is called. The method is held as text, so
    // renaming it in its class means changing the string passed here too.
    call->m_Target = target;
    call->m_MethodName = ::Text(method);
    call->m_Mode = mode;
    call->m_CallState = RadirEngine::Events::EventCallState::RuntimeOnly;
    calls->m_Calls->Add(call);
    return call;
}

// An image of the menus' colour with its localised label; null when it cannot be made.
RadirEngine::UI::Image* KeyImage(SampleUiBuilder& ui, LevelSceneWriter& writer, const char* name, Transform* parent,
    const Place& place, const char* key, int32_t fontSize = 40)
{
    RadirEngine::UI::Image* image = ui.Image(name, parent, place, SampleUiBuilder::ColourOf(kSampleSettingsOn));
    Radir::GameObject* object = image != nullptr ? SampleUiBuilder::ObjectOf(image) : nullptr;
    // The label is a child that fills the image, so a button's caption takes its place and size
    // from the image alone.
    if (object == nullptr || KeyLabel(ui, writer, "Label", object->GetTransform(), Place::Fill(), key, fontSize) == nullptr)
        return nullptr;
    return image;
}

// The same as a button whose click calls `method` of `target` (stored before it).
RadirEngine::UI::Button* KeyButton(SampleUiBuilder& ui, LevelSceneWriter& writer, const char* name, Transform* parent,
    const Place& place, const char* key, RadirEngine::MonoBehaviour* target, const char* method, int32_t fontSize = 40)
{
    RadirEngine::UI::Image* image = KeyImage(ui, writer, name, parent, place, key, fontSize);
    return image != nullptr ? ui.ButtonOn(image, target, method) : nullptr;
}

// A switch: a dark box whose check mark, in the menus' colour, shows the on state.
RadirEngine::UI::Toggle* Switch(
    SampleUiBuilder& ui, LevelSceneWriter& writer, const char* name, Transform* parent, float y)
{
    // The box is square, and the check mark is 24 units smaller: 80 for the box leaves 56 for the
    // mark, a dark rim of 12 on every side.
    const float size = kSampleSettingsSwitchSize;
    RadirEngine::UI::Image* box = ui.Image(name, parent, Centred(kSampleSettingsSwitchX, y, size, size), kTrack);
    Radir::GameObject* boxObject = box != nullptr ? SampleUiBuilder::ObjectOf(box) : nullptr;
    if (boxObject == nullptr)
        return nullptr;
    RadirEngine::UI::Image* check = ui.Image("Check", boxObject->GetTransform(),
        Centred(0.0f, 0.0f, size - 24.0f, size - 24.0f), SampleUiBuilder::ColourOf(kSampleSettingsOn));
    auto* toggle = writer.Script<RadirEngine::UI::Toggle>(boxObject, kWidgetsImageName);
    if (check == nullptr || toggle == nullptr)
        return nullptr;
    // With raycasts off, a press on the mark goes to the box beneath it, which is the toggle's
    // target graphic.
    check->m_RaycastTarget = false;
    toggle->m_TargetGraphic = box;
    toggle->graphic = check;
    toggle->toggleTransition = RadirEngine::UI::ToggleTransition::None;
    // Switches start on; a row that needs the other state changes it afterwards, as the swap row
    // does.
    toggle->m_IsOn = true;
    return toggle;
}

// A slider from 0 to 1: a dark track, its fill in the menus' colour and a white handle.
RadirEngine::UI::Slider* Bar(
    SampleUiBuilder& ui, LevelSceneWriter& writer, const char* name, Transform* parent, float y)
{
    // The track carries the Slider script itself, while the fill and the handle's area are its
    // children and the handle is a child of that area.
    RadirEngine::UI::Image* track
        = ui.Image(name, parent, Centred(kSampleSettingsSliderX, y, kSampleSettingsSliderWidth, 30.0f), kTrack);
    Radir::GameObject* trackObject = track != nullptr ? SampleUiBuilder::ObjectOf(track) : nullptr;
    if (trackObject == nullptr)
        return nullptr;
    Transform* inside = trackObject->GetTransform();
    RadirEngine::UI::Image* fill = ui.Image("Fill", inside, Place::Fill(), SampleUiBuilder::ColourOf(kSampleSettingsOn));
    // The handle's area is the track less half a handle at each end, so the handle stays on it.
    Radir::GameObject* area = ui.Group("Handle Slide Area", inside, Place::Fill());
    // A negative size delta shrinks an area stretched over its parent: the 400 wide track leaves
    // 360, 20 less at each end, which is half of the 40 wide handle.
    if (area != nullptr)
        static_cast<UI::RectTransform*>(area->GetTransform())->SetSizeDelta(Vector2f(-40.0f, 0.0f));
    RadirEngine::UI::Image* handle = ui.Image(
        "Handle", SampleUiBuilder::TransformOf(area), Place::At({0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 60.0f}), kSettingsInk);
    auto* slider = writer.Script<RadirEngine::UI::Slider>(trackObject, kWidgetsImageName);
    if (fill == nullptr || handle == nullptr || slider == nullptr)
        return nullptr;
    // The fill only shows the value, so it is left out of raycasts and cannot take a press meant
    // for the track.
    fill->m_RaycastTarget = false;
    slider->m_TargetGraphic = handle;
    slider->m_FillRect = RectOf(SampleUiBuilder::ObjectOf(fill));
    slider->m_HandleRect = RectOf(SampleUiBuilder::ObjectOf(handle));
    slider->m_Direction = RadirEngine::UI::SliderDirection::LeftToRight;
    slider->m_MinValue = 0.0f;
    slider->m_MaxValue = 1.0f;
    // The handle starts at the right end, at the full value of the range set above.
    slider->m_Value = 1.0f;
    return slider;
}

// A row's caption at the left of its controls.
bool Caption(SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* screen, int row, const char* key)
{
    // The caption spans x from -620 to -140, which leaves 40 units before the switch, whose left
    // edge is at -100. The key doubles as the object's name.
    return KeyLabel(ui, writer, key, screen, Centred(-380.0f, kSampleSettingsRowY[row], 480.0f, 80.0f), key, 44, 5)
        != nullptr;
}

bool BuildVolumeRows(SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* screen)
{
    // All four controls are made and tested before a game script is attached, because each script
    // goes onto the object of its control and then gets that control in a field. Switch and slider
    // of a row share one y value, so they line up.
    RadirEngine::UI::Toggle* musicSwitch = Switch(ui, writer, "Music switch", screen, kSampleSettingsRowY[0]);
    RadirEngine::UI::Slider* musicBar = Bar(ui, writer, "Music slider", screen, kSampleSettingsRowY[0]);
    RadirEngine::UI::Toggle* effectsSwitch = Switch(ui, writer, "Effects switch", screen, kSampleSettingsRowY[1]);
    RadirEngine::UI::Slider* effectsBar = Bar(ui, writer, "Effects slider", screen, kSampleSettingsRowY[1]);
    if (musicSwitch == nullptr || musicBar == nullptr || effectsSwitch == nullptr || effectsBar == nullptr)
        return false;
    auto* music = writer.Script<Game::MusicToggle>(SampleUiBuilder::ObjectOf(musicSwitch));
    auto* musicLevel = writer.Script<Game::MusicSlider>(SampleUiBuilder::ObjectOf(musicBar));
    auto* effects = writer.Script<Game::EffectsToggle>(SampleUiBuilder::ObjectOf(effectsSwitch));
    auto* effectsLevel = writer.Script<Game::EffectsSlider>(SampleUiBuilder::ObjectOf(effectsBar));
    if (music == nullptr || musicLevel == nullptr || effects == nullptr || effectsLevel == nullptr)
        return false;
    music->toggle = musicSwitch;
    musicLevel->slider = musicBar;
    effects->toggle = effectsSwitch;
    effectsLevel->slider = effectsBar;
    // The captions come last, and the second is made only if the first succeeded; either failure
    // fails the whole screen.
    return Caption(ui, writer, screen, 0, "settings.music") && Caption(ui, writer, screen, 1, "settings.effects");
}

// The swapped sides' switch writes its state through the toggle's stored call; the language
// button names the language it shows.
bool BuildChoiceRows(SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* screen)
{
    RadirEngine::UI::Toggle* swapSwitch = Switch(ui, writer, "Swap switch", screen, kSampleSettingsRowY[2]);
    auto* swap
        = swapSwitch != nullptr ? writer.Script<Game::SwapSidesToggle>(SampleUiBuilder::ObjectOf(swapSwitch)) : nullptr;
    // One test covers two failures, since swap is null both when the switch could not be made and
    // when its script could not be attached.
    if (swap == nullptr)
        return false;
    swap->toggle = swapSwitch;
    // Switch hands back a toggle that is on, while the sides start unswapped.
    swapSwitch->m_IsOn = false;
    // The stored call passes no value to the method, so the script depends on the toggle field set
    // just above to reach the switch.
    AddCall(swapSwitch->onValueChanged->m_PersistentCalls, swap, "ApplyToggleState",
        RadirEngine::Events::PersistentCallMode::NoArgument);
    // The language script sits on an object of its own outside the canvas and is made before the
    // button, whose click needs it as target.
    Radir::GameObject* languageObject = writer.Object("Language", 0.0f, 0.0f);
    writer.Activate(languageObject);
    auto* language = writer.Script<Game::LanguageSwitch>(languageObject);
    // Lines the button's left edge up with the switches above: -60 - 40 + 180 gives a centre of
    // 80, and a width of 360 then reaches from -100 to 260.
    const float languageX = kSampleSettingsSwitchX - kSampleSettingsSwitchSize / 2.0f + 180.0f;
    return language != nullptr
        && KeyButton(ui, writer, "Language button", screen, Centred(languageX, kSampleSettingsRowY[3], 360.0f, 80.0f),
            "settings.languagename", language, "OnPressed")
        && Caption(ui, writer, screen, 2, "settings.swap") && Caption(ui, writer, screen, 3, "settings.language");
}

// The confirmation of the reset, hidden until the screen's animator shows it: a shade over the
// screen, the question and its two answers.
Radir::GameObject* BuildConfirmation(SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* screen)
{
    Radir::GameObject* confirm = ui.Group("Confirm", screen, Place::Fill(), false);
    Transform* inside = SampleUiBuilder::TransformOf(confirm);
    // The shade comes before the box among the group's children; the other way round it would
    // darken the question as well as the screen.
    ui.Image("Shade", inside, Place::Fill(), kShade);
    RadirEngine::UI::Image* box
        = ui.Image("Box", inside, Centred(0.0f, 0.0f, kSampleSettingsConfirmWidth, kSampleSettingsConfirmHeight),
            SampleUiBuilder::ColourOf(kSampleSettingsConfirmColour));
    Transform* boxTransform = box != nullptr ? SampleUiBuilder::TransformOf(SampleUiBuilder::ObjectOf(box)) : nullptr;
    // The question needs the box as its parent, so a missing box ends the work here.
    if (boxTransform == nullptr)
        return nullptr;
    KeyLabel(ui, writer, "Question", boxTransform, Centred(0.0f, 60.0f, kSampleSettingsConfirmWidth - 60.0f, 160.0f),
        "settings.reset.question", 44);
    return writer.ok() ? confirm : nullptr;
}

// The answers call the screen, so they are made after it.
bool AddAnswers(SampleUiBuilder& ui, LevelSceneWriter& writer, Radir::GameObject& confirm, Game::SettingsScreen* screen)
{
    // The answers become children of the confirmation's group, beside the box and after it. Both
    // the group and the box are centred on the screen, so the offsets below still count from the
    // middle of the box. Hiding the group hides the answers too.
    Transform* box = confirm.GetTransform();
    // The two answers differ only in this table. With a width of 260, centres at -170 and 170
    // leave 80 units between them, and at y -90 their top edge of -45 stays clear of the question,
    // which ends at -20.
    const struct
    {
        const char* name;
        const char* key;
        float x;
        bool confirmed;
    } answers[] = {{"Yes", "settings.reset.yes", -170.0f, true}, {"No", "settings.reset.no", 170.0f, false}};
    for (const auto& answer : answers)
    {
        RadirEngine::UI::Button* button = KeyButton(ui, writer, answer.name, box,
            Centred(answer.x, -90.0f, 260.0f, 90.0f), answer.key, screen, "OnResetAnswered");
        if (button == nullptr || writer.Script<Game::ButtonSound>(SampleUiBuilder::ObjectOf(button)) == nullptr)
            return false;
        // The click call that KeyButton stored is the first in the list. Both buttons call the
        // same method, so the call is switched to a bool argument: true from "Yes", false from
        // "No". If another call were put ahead of it, this would change the wrong one.
        RadirEngine::Events::PersistentEventCall* call = button->m_OnClick->m_PersistentCalls->m_Calls->get_Item(0);
        call->m_Mode = RadirEngine::Events::PersistentCallMode::BoolArgument;
        call->m_Arguments->m_BoolArgument = answer.confirmed;
    }
    return true;
}

bool BuildScreen(LevelSceneWriter& writer)
{
    // Works from back to front: title, rows and buttons first, then the confirmation over them,
    // then the animator and the screen's script, and last the clicks that call this script.
    SampleUiBuilder ui(writer);
    Radir::GameObject* screenObject = AddSampleScreenRoot(ui, "Settings Canvas", "Settings");
    if (!writer.ok() || screenObject == nullptr)
        return false;
    Transform* screenTransform = screenObject->GetTransform();
    KeyLabel(ui, writer, "Title", screenTransform, Centred(0.0f, 290.0f, 900.0f, 100.0f), "settings.title", 64);
    if (!BuildVolumeRows(ui, writer, screenTransform) || !BuildChoiceRows(ui, writer, screenTransform))
        return false;
    // The screen's buttons before the confirmation, which covers them; their clicks once the
    // screen they call is stored.
    RadirEngine::UI::Image* reset = KeyImage(
        ui, writer, "Reset", screenTransform, Centred(0.0f, kSampleSettingsResetY, 520.0f, 90.0f), "settings.reset");
    RadirEngine::UI::Image* home = KeyImage(
        ui, writer, "Home", screenTransform, Place::At({0.0f, 0.0f}, {40.0f, 40.0f}, {260.0f, 100.0f}), "menu.back");
    // The two page buttons share x and size and differ in y. With a height of 100, centres at -165
    // and -285 leave a gap of 20 between them.
    const auto page = [&](const char* name, float y, const char* key)
    {
        return KeyImage(ui, writer, name, screenTransform,
            Centred(kSampleSettingsPageX, y, kSampleSettingsPageWidth, kSampleSettingsPageHeight), key);
    };
    RadirEngine::UI::Image* credits = page("Credits", kSampleSettingsCreditsY, "settings.credits");
    RadirEngine::UI::Image* tutorial = page("Tutorial", kSampleSettingsTutorialY, "settings.tutorial");
    // Made after the other visible parts, so that its shade lies over all of them when it is
    // shown.
    Radir::GameObject* confirm = BuildConfirmation(ui, writer, screenTransform);
    if (reset == nullptr || home == nullptr || credits == nullptr || tutorial == nullptr || confirm == nullptr)
        return false;
    using Screen = Game::SettingsScreen;
    // "Confirm" is also the name BuildConfirmation gives its group, so renaming one means renaming
    // the other. The parameter and trigger names come from the screen's class, which keeps the
    // animator in step with the script that uses it.
    Animator* animator = BuildSampleToggleAnimator(
        writer, *screenObject, "Confirm", Screen::kConfirmShownBool, true, false, {Screen::kExitTrigger});
    // The images made above have had no click until now, because ButtonOn stores this script as
    // the target. The chain at the end stops at the first part that fails.
    auto* screen = writer.Script<Screen>(screenObject);
    if (animator == nullptr || screen == nullptr)
        return false;
    screen->animator = Wrapper<RadirEngine::Animator>(animator);
    // The reset and its answers play nothing of their own: they click.
    return ui.ButtonOn(reset, screen, "OnResetPressed") != nullptr
        && writer.Script<Game::ButtonSound>(SampleUiBuilder::ObjectOf(reset)) != nullptr
        && ui.ButtonOn(home, screen, "OnHomePressed") != nullptr
        && ui.ButtonOn(credits, screen, "OnSecondScenePressed") != nullptr
        && ui.ButtonOn(tutorial, screen, "OnThirdScenePressed") != nullptr && AddAnswers(ui, writer, *confirm, screen)
        && writer.ok();
}

} // namespace

void AddSampleMenuMusic(LevelSceneWriter& writer)
{
    Radir::GameObject* musicObject = writer.Object("Music", 0.0f, 0.0f);
    writer.Activate(musicObject);
    auto* chooser = writer.Script<Game::MusicChooser>(musicObject);
    // The clip is not made here: it is looked up by its file and path ID in the resources file, so
    // the scene refers to the same clip the resources hold.
    const InstanceID clip
        = GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleResourcesFile, kSampleMenuMusicPathID);
    if (chooser == nullptr)
        return;
    // A list of one, so the chooser has just this clip to pick from.
    chooser->clips = managed::ArrayOf<RadirEngine::AudioClip*>::New(1);
    chooser->clips->Data()[0] = Wrapper<RadirEngine::AudioClip>(::Object::IDToPointer(clip));
    chooser->level = 1.0f;
    chooser->keepIfListed = true;
}

void AddSampleSettingsButton(
    SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* canvas, RadirEngine::Animator* animator)
{
    // The script has an object of its own, separate from the visible button of a similar name, and
    // is stored first so that the click can name it.
    Radir::GameObject* buttonObject = writer.Object("Settings", 0.0f, 0.0f);
    writer.Activate(buttonObject);
    auto* button = writer.Script<Game::SettingsSceneButton>(buttonObject);
    // Nothing is returned to the caller; without the script the button is simply left out.
    if (button == nullptr)
        return;
    button->animator = animator;
    // Smaller than the screens' labels: the German "EINSTELLUNGEN" lost its last letter at 40.
    KeyButton(ui, writer, "Settings button", canvas,
        Centred(kSampleSettingsButtonX, kSampleSettingsButtonY, 320.0f, 90.0f), "menu.settings", button, "OnPressed", 34);
}

bool BuildSampleSettingsScene(SampleDataSession& session, std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    // The camera comes first, and without it nothing else is built. This builder is a temporary
    // one; BuildScreen makes its own on the same writer, so the objects of both end up in the same
    // entries.
    if (SampleUiBuilder(writer).ScreenCamera(kSampleSettingsBackground, true) == nullptr)
        return false;
    AddSampleMenuMusic(writer);
    // The scene is finished only after the whole screen was built, because the right side is not
    // evaluated when BuildScreen fails.
    return BuildScreen(writer) && FinishSampleScreenScene(session, writer, entries);
}
