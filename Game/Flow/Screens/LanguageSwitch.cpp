#include "Game/Flow/Screens/LanguageSwitch.h"

#include "Game/Flow/Localization.h"
#include "Game/Flow/Screens/LocalisedLabels.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Game/GameNames.h"

#include <iterator>

namespace Game
{
int32_t LanguageSwitch::NextOf(int32_t languageCode)
{
    for (size_t i = 0; i < std::size(kLanguages); ++i)
        if (Localization::LanguageCodeOf(kLanguages[i]) == languageCode)
            return kLanguages[(i + 1) % std::size(kLanguages)];
    return kLanguages[0];
}

void LanguageSwitch::OnPressed()
{
    Localization::Choose(NextOf(Localization::get_Language()));
    // The labels took their texts when they started: they take them again. Only active ones are
    // found; a label that started and was hidden since keeps its text until its scene opens again.
    managed::ArrayOf<LocalisedLabel*>* labels = RadirEngine::Object::FindObjectsOfType<LocalisedLabel>();
    for (int32_t i = 0; labels != nullptr && i < int32_t(labels->GetLength()); ++i)
        labels->Data()[i]->Start();
    UiSoundPlayer::get_Instance()->PlaySound2();
}

RADIR_MANAGED_CLASS(LanguageSwitch, RadirEngine::MonoBehaviour, kGameNamespace, "LanguageSwitch")
{
    RADIR_METHOD(OnPressed);
    RADIR_METHOD(NextOf);
}
} // namespace Game
