/*
 * Hands one clip of the scene's list to the shared music player when the scene starts. Start first
 * checks whether the player's track may stay, then picks at random; without a player or clips the
 * music is left as it is.
 */
#include "Game/Flow/Sound/MusicChooser.h"

#include "Game/Flow/Sound/MusicPlayer.h"
#include "Game/GameNames.h"
#include "ScriptApi/Math/Random.h"

namespace Game
{
void MusicChooser::Construct()
{
    loop = true;
    randomStart = true;
    keepIfListed = false;
}

bool MusicChooser::Lists(RadirEngine::AudioClip* clip)
{
    if (clip == nullptr || clips == nullptr)
        return false;
    for (uint32_t i = 0; i < clips->GetLength(); ++i)
    {
        if (RadirEngine::Object::SameEngineObject((*clips)[i], clip))
            return true;
    }
    return false;
}

void MusicChooser::Start()
{
    MusicPlayer* player = MusicPlayer::get_Instance();
    if (player == nullptr)
        return;
    if (keepIfListed)
    {
        // The pending clip comes first, because during a switch the current one is only fading
        // out. Keeping a track also leaves its level unchanged.
        RadirEngine::AudioClip* playing = player->get_PendingClip();
        if (playing == nullptr)
            playing = player->get_CurrentClip();
        if (Lists(playing))
            return;
    }
    // A scene without clips picks nothing rather than raising an index error into its start.
    if (clips == nullptr || clips->GetLength() == 0)
        return;
    // The upper bound is exclusive: three clips give an index of 0, 1 or 2.
    const int32_t index = RadirEngine::Random::RangeInt(0, static_cast<int32_t>(clips->GetLength()));
    player->Play((*clips)[index], loop, randomStart, level);
}

RADIR_MANAGED_CLASS(MusicChooser, RadirEngine::MonoBehaviour, kGameNamespace, "MusicChooser")
{
    RADIR_FIELD(clips);
    RADIR_FIELD(level);
    RADIR_FIELD(loop);
    RADIR_FIELD(randomStart);
    RADIR_FIELD(keepIfListed);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
}
} // namespace Game
