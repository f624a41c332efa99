#include "Game/Play/Helpers/SteppedPitchSound.h"
#include "Game/Tests/MusicTestSupport.h"
#include "Runtime/Audio/components/AudioSource.h"

#include <iterator>

namespace GameTests
{
using SteppedPitch = MusicTest;

// Five plays 0.2 s apart climb by the step; after more than 0.5 s the next starts at 1 again, on
// the real source. With no clips the pitch climbs all the same and nothing plays.
TEST_F(SteppedPitch, PlaysClimbOverQuickRepeatsAndStartAgainAfterAPause)
{
    for (int32_t clipCount : {2, 0})
    {
        SCOPED_TRACE(testing::Message() << clipCount << " clips");
        auto* sound = NewComponent<Game::SteppedPitchSound>("Sound");
        sound->source = sound->get_gameObject()->AddComponent<RadirEngine::AudioSource>();
        sound->clips = managed::ArrayOf<RadirEngine::AudioClip*>::New(clipCount);
        for (int32_t i = 0; i < clipCount; ++i)
            sound->clips->Data()[i] = NewToneClip(i == 0 ? "A" : "B");
        m_Frames->Frame(0.02);
        const struct
        {
            int frames;
            float pitch;
        } plays[] = {{10, 1.0f}, {10, 1.1f}, {10, 1.2f}, {10, 1.3f}, {10, 1.4f}, {26, 1.0f}, {10, 1.1f}};
        ::AudioSource& native = Native(sound->source);
        for (const auto& play : plays)
        {
            for (int i = 0; i < play.frames; ++i)
                m_Frames->Frame(0.02);
            const size_t before = native.GetOneShotCount();
            sound->Play();
            EXPECT_NEAR(native.GetPitch(), play.pitch, 1e-5f);
            EXPECT_EQ(native.GetOneShotCount(), before + (clipCount == 0 ? 0u : 1u));
        }
        sound->set_Volume(0.25f);
        EXPECT_EQ(sound->get_Volume(), 0.25f) << "the source's volume";
    }
}
} // namespace GameTests
