#include "Game/Flow/Screens/SelectOnEnable.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"

namespace Game
{
void SelectOnEnable::OnEnable()
{
    RadirEngine::UI::EventSystem* system = RadirEngine::UI::EventSystem::GetCurrent();
    if (SceneSetup::IsLive(system))
        system->SelectObject(get_gameObject());
}

RADIR_MANAGED_CLASS(SelectOnEnable, RadirEngine::MonoBehaviour, kGameNamespace, "SelectOnEnable")
{
    RADIR_METHOD(OnEnable).Private();
}
} // namespace Game
