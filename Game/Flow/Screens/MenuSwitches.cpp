#include "Game/Flow/Screens/MenuSwitches.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ActivateTarget::Activate()
{
    SceneSetup::Present(target)->SetActive(true);
}

void ObjectGroup::SetAll(bool active)
{
    if (objects == nullptr)
        SceneSetup::RaiseMissing();
    for (RadirEngine::GameObject* object : *objects)
        SceneSetup::Present(object)->SetActive(active);
}

void UiSoundHooks::PlaySound2()
{
    SceneSetup::Present(player)->PlaySound2();
}

void UiSoundHooks::PlaySound3()
{
    SceneSetup::Present(player)->PlaySound3();
}

void UiSoundHooks::PlaySound4()
{
    SceneSetup::Present(player)->PlaySound4();
}

void UiSoundHooks::PlaySound9()
{
    SceneSetup::Present(player)->PlaySound9();
}

void ThreeStateElement::Awake()
{
    stateHash1 = RadirEngine::Animator::StringToHash(managed::String::NewFromUTF8(kStateNames[0]));
    stateHash2 = RadirEngine::Animator::StringToHash(managed::String::NewFromUTF8(kStateNames[1]));
    stateHash3 = RadirEngine::Animator::StringToHash(managed::String::NewFromUTF8(kStateNames[2]));
}

void ThreeStateElement::SetState(int32_t value, bool restart)
{
    if (value == state)
        return;
    const int32_t hash = value == 1 ? stateHash1 : value == 2 ? stateHash2 : value == 3 ? stateHash3 : 0;
    SceneSetup::Present(animator)->Play(hash, 0, restart ? 0.0f : 1.0f);
    state = value;
}

RADIR_MANAGED_CLASS(ObjectMarker, RadirEngine::MonoBehaviour, kGameNamespace, "ObjectMarker") { }

RADIR_MANAGED_CLASS(ActivateTarget, RadirEngine::MonoBehaviour, kGameNamespace, "ActivateTarget")
{
    RADIR_FIELD(target);
    RADIR_METHOD(Activate);
}

RADIR_MANAGED_CLASS(ObjectGroup, RadirEngine::MonoBehaviour, kGameNamespace, "ObjectGroup")
{
    RADIR_FIELD(objects);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(ShowAll);
    RADIR_METHOD(HideAll);
}

RADIR_MANAGED_CLASS(UiSoundHooks, RadirEngine::MonoBehaviour, kGameNamespace, "UiSoundHooks")
{
    RADIR_FIELD(player).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(PlaySound2);
    RADIR_METHOD(PlaySound3);
    RADIR_METHOD(PlaySound4);
    RADIR_METHOD(PlaySound9);
}

RADIR_MANAGED_CLASS(ThreeStateElement, RadirEngine::MonoBehaviour, kGameNamespace, "ThreeStateElement")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(parts);
    RADIR_FIELD(state).Private();
    RADIR_FIELD(stateHash1).Private();
    RADIR_FIELD(stateHash2).Private();
    RADIR_FIELD(stateHash3).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(get_State);
    RADIR_METHOD(SetState);
}
} // namespace Game
