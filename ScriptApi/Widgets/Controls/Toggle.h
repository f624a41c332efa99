#pragma once

#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include <cstdint>

namespace RadirEngine::UI
{
struct ToggleGroup;

// How the check mark follows the on state.
enum class ToggleTransition : int32_t
{
    None = 0, // at once
    Fade = 1,
};
RADIR_MANAGED_TYPE(ToggleTransition);

// Fired with the on state.
struct ToggleEvent : Events::SerializableEvent<bool>
{
    void Construct() { SerializableEvent<bool>::Construct(); }
    static ToggleEvent* New();
};
RADIR_MANAGED_TYPE(ToggleEvent);

// A control with an on state, flipped by a click or a submit and shown by fading its check mark.
// In a group, switching one on switches the others off.
struct Toggle : Selectable
{
    static constexpr float kFadeSeconds = 0.1f;

    ToggleTransition toggleTransition;
    Graphic* graphic;
    ToggleGroup* m_Group;
    ToggleEvent* onValueChanged;
    bool m_IsOn;

    void Construct();

    ToggleGroup* GetGroup() { return m_Group; }
    void SetGroup(ToggleGroup* value);
    bool GetOnState() { return m_IsOn; }
    void SetOnState(bool value) { ChangeOnState(value, true); }
    // The second entry point of the same change.
    void SwitchTo(bool value) { ChangeOnState(value, true); }
    ToggleEvent* GetValueChangedEvent() { return onValueChanged; }

    void ChangeOnState(bool value, bool notify);
    void PlayEffect(bool instant);
    void JoinGroup(ToggleGroup* newGroup, bool setMember);
    void Flip();
    void HandlePointerClick(PointerEventRecord* eventData);
    void HandleSubmit(EventData* eventData);

    void Rebuild(CanvasUpdateStage /*stage*/) { }
    void LayoutComplete() { }
    void GraphicUpdateComplete() { }
    bool IsDestroyed() { return ComponentBase::IsDestroyed(); }
    Transform* GetTransform() { return get_transform(); }

    void OnEnable();
    void OnDisable();
    void Start();
    void OnDidApplyAnimationProperties();
};
RADIR_MANAGED_TYPE(Toggle);
} // namespace RadirEngine::UI
