/*
 * Runs the UI sound player against a real native audio source and reads back its one-shot list,
 * its volume and the mixed samples. The fixture puts a resource manager in its global slot. A test
 * that wants sounds calls AddBank before Player, because the player is expected to have settled
 * whether it has a bank by the time it awakes. The player's statics and the settings event outlive
 * a single test, so the fixture resets them around each one.
 */
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Screens/MenuSwitches.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"
#include "Game/Tests/MusicTestSupport.h"
#include "Runtime/Audio/components/AudioSource.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace UiSoundCases
{
using BindingTests::LogEntries;
using Game::GameSettings;
using Game::UiSoundBank;
using Game::UiSoundPlayer;

// The UI sound bank in the resources under its path (or nothing there), each clip a tone.
class UiSounds : public GameTests::MusicTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the objects made here live
        // entirely within it.
        MusicTest::SetUp();
        m_Resources = static_cast<ResourceManager*>(
            Object::CreateByClassID(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kResourceManagerSlot, m_Resources);
        m_Script = static_cast<MonoScript*>(
            Object::CreateByClassID(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The script object names the class UiSoundBank in the game's image; the fixture keeps the
        // pointer only to destroy it in TearDown.
        m_Script->Reset();
        m_Script->Init(CoreString(), "UiSoundBank", "", kGameImageName, false);
        m_Script->OnAfterLoad(kAwakeNewObject);
        // Both statics may carry values from an earlier test. Clearing them makes the first
        // get_Instance of this test start without a player.
        UiSoundPlayer::shuttingDown = false;
        UiSoundPlayer::instance = nullptr;
    }
    void TearDown() override
    {
        // The event is static, so a handler left subscribed by a player would otherwise still be
        // called in the next test.
        GameSettings::EffectsVolumeChanged = nullptr;
        UiSoundPlayer::instance = nullptr;
        // The slot is emptied before the manager is destroyed, so it never points at a dead
        // object.
        SetGameManager(kResourceManagerSlot, nullptr);
        DestroyObjectNow(m_Resources);
        // A managed reference can outlast its native object. The conversion tests for that, so a
        // bank that is already gone is not destroyed a second time.
        if (m_Bank != nullptr && RadirEngine::Object::op_Implicit(m_Bank))
            DestroyObjectNow(static_cast<Object*>(m_Bank->cachedPtr));
        DestroyObjectNow(m_Script);
        MusicTest::TearDown();
    }

    // Must run before Player: a player created without the resource keeps a null bank, as the
    // missing-bank test shows.
    void AddBank()
    {
        m_Bank = RadirEngine::ScriptableObject::CreateInstance<UiSoundBank>();
        // Pointers to members let one loop fill the ten clip fields, each from its own NewToneClip
        // call. A field added to the bank has to be added to this list too.
        for (RadirEngine::AudioClip* UiSoundBank::*clip : {&UiSoundBank::sound1, &UiSoundBank::sound2,
                 &UiSoundBank::sound3, &UiSoundBank::sound4, &UiSoundBank::sound5, &UiSoundBank::sound6,
                 &UiSoundBank::sound7, &UiSoundBank::sound8, &UiSoundBank::sound9, &UiSoundBank::sound10})
            m_Bank->*clip = NewToneClip("Ui");
        std::string key = UiSoundBank::kPath;
        // The resource is registered under the lower-cased path. The lambda takes unsigned char
        // because tolower is undefined for negative char values.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        m_Resources->AddResource(key.c_str(), PPtr<Object>(static_cast<Object*>(m_Bank->cachedPtr)));
    }
    UiSoundPlayer* Player()
    {
        UiSoundPlayer* player = UiSoundPlayer::get_Instance();
        Track(player->get_gameObject());
        return player;
    }
    static size_t OneShots(UiSoundPlayer* player) { return Native(player->source).GetOneShotCount(); }
    // Needs at least one one-shot: with a count of 0 the index count - 1 would wrap around to the
    // largest size_t.
    static float LastVolume(UiSoundPlayer* player)
    {
        const ::AudioSource& native = Native(player->source);
        return native.GetOneShot(native.GetOneShotCount() - 1)->oneShotVolumeScale;
    }

    ResourceManager* m_Resources = nullptr;
    MonoScript* m_Script = nullptr;
    UiSoundBank* m_Bank = nullptr;
};

// Scenes wire UI events to the hooks by method name.
TEST_F(UiSounds, TheHooksAnswerTheNamesTheScenesWire)
{
    // The lookup goes by text, so a renamed hook would still compile and be noticed only here.
    const managed::Class* hooks = managed::ClassOf<Game::UiSoundHooks>();
    for (const char* name : {"PlaySound2", "PlaySound3", "PlaySound4", "PlaySound9"})
        EXPECT_NE(hooks->FindMethod(name, 0, 0), nullptr) << name;
}

TEST_F(UiSounds, CuesPlayTheirClipAtTheirVolumeAndIndexedSoundsOutsideZeroToTwoPlayNothing)
{
    AddBank();
    UiSoundPlayer* player = Player();
    ::AudioSource& native = Native(player->source);
    // The source itself is set to loop, while the cues are counted as one-shots on top of it.
    EXPECT_TRUE(native.GetLoop());
    EXPECT_FLOAT_EQ(native.GetVolume(), 1.0f) << "EffectsVolume";
    // The volume column is the scale given to the one-shot, not the source's own volume. Indices 0
    // and 2 are the ends of the accepted range; 3 and -1 are the first values beyond them.
    const struct
    {
        const char* cue;
        std::function<void()> play;
        float volume; // < 0: nothing plays
    } cues[] = {
        {"PlaySound1", [&] { player->PlaySound1(); }, 1.0f},
        {"PlaySound2", [&] { player->PlaySound2(); }, 0.1f},
        {"PlaySound3", [&] { player->PlaySound3(); }, 0.9f},
        {"PlaySound4", [&] { player->PlaySound4(); }, 0.9f},
        {"PlaySound5", [&] { player->PlaySound5(); }, 1.2f},
        {"PlaySound6", [&] { player->PlaySound6(); }, 1.2f},
        {"PlaySound7", [&] { player->PlaySound7(); }, 1.2f},
        {"PlaySound8", [&] { player->PlaySound8(); }, 0.5f},
        {"PlaySound9", [&] { player->PlaySound9(); }, 0.7f},
        {"PlaySound10", [&] { player->PlaySound10(); }, 1.1f},
        {"PlayIndexedSound(0)", [&] { player->PlayIndexedSound(0); }, 1.2f},
        {"PlayIndexedSound(2)", [&] { player->PlayIndexedSound(2); }, 1.2f},
        {"PlayIndexedSound(3)", [&] { player->PlayIndexedSound(3); }, -1.0f},
        {"PlayIndexedSound(-1)", [&] { player->PlayIndexedSound(-1); }, -1.0f},
    };
    // All cues share one player and its one-shots add up, so each step compares with the count
    // taken just before it.
    for (const auto& cue : cues)
    {
        SCOPED_TRACE(cue.cue);
        const size_t before = OneShots(player);
        const auto raised = ScriptApiTests::CatchManaged(cue.play);
        EXPECT_EQ(raised.className, "(nothing raised)") << raised.message;
        if (cue.volume < 0.0f)
        {
            EXPECT_EQ(OneShots(player), before);
            continue;
        }
        // This has to stop the test on failure: without a new entry, LastVolume would read an
        // earlier cue's volume or index an empty list.
        ASSERT_EQ(OneShots(player), before + 1);
        EXPECT_FLOAT_EQ(LastVolume(player), cue.volume) << "above 1 passed unchanged";
    }
}

// With EffectsVolume 0.5 the last cue is heard at 0.55 of the clip's level: source × one-shot, in
// the real mix; a change of the setting applies to the following cues at once.
TEST_F(UiSounds, TheCueLevelIsTheEffectsVolumeTimesTheCueVolumeInTheMix)
{
    // Set before the player exists, so the first volume check covers the value read at creation;
    // the later change to 0.2 covers the subscription.
    GameSettings::set_EffectsVolume(0.5f);
    AddBank();
    UiSoundPlayer* player = Player();
    EXPECT_FLOAT_EQ(Native(player->source).GetVolume(), 0.5f);
    player->PlaySound10();
    // This first block is mixed and dropped, so the peak is taken from the block after it.
    Mix(480);
    const std::vector<float> mixed = Mix(4800);
    float peak = 0.0f;
    for (float sample : mixed)
        peak = std::max(peak, std::fabs(sample));
    // PlaySound10 has a scale of 1.1, so 0.5 × 1.1 = 0.55 of the tone's amplitude, within 0.01.
    EXPECT_NEAR(peak, 0.55f * kToneAmplitude, 0.01f);

    GameSettings::set_EffectsVolume(0.2f);
    EXPECT_FLOAT_EQ(Native(player->source).GetVolume(), 0.2f);
    RadirEngine::Object::DestroyImmediateNoAssets(player);
    EXPECT_EQ(GameSettings::EffectsVolumeChanged, nullptr) << "destroyed: unsubscribed";
}

// A missing bank made every cue raise a null-reference error into the menu's event chain; the
// cues play nothing, with one warning when the player awakes.
TEST_F(UiSounds, AMissingBankPlaysNothingWithOneWarning)
{
    // The log capture starts before the player is created, since the warning comes while it
    // awakes.
    LogEntries log;
    UiSoundPlayer* player = Player();
    EXPECT_EQ(player->bank, nullptr);
    const auto raised = ScriptApiTests::CatchManaged(
        [&]
        {
            player->PlaySound2();
            player->PlayIndexedSound(1);
            player->PlaySound10();
        });
    EXPECT_EQ(raised.className, "(nothing raised)") << raised.message;
    EXPECT_EQ(OneShots(player), 0u);
    // Three cues follow the awakening, so a warning repeated per cue would raise this count above
    // 1.
    const auto warnings = std::count_if(LogEntries::Entries().begin(), LogEntries::Entries().end(),
        [](const LogEntries::Entry& entry)
        { return entry.message.find(UiSoundPlayer::kMissingBankWarning) != std::string::npos; });
    EXPECT_EQ(warnings, 1);
}
} // namespace UiSoundCases
