#pragma once

#include "Runtime/ObjectModel/Behaviour.h"

namespace ScriptApiTests
{
// The least concrete behaviour: joins no manager, so only its enabled flag is watched.
class SwitchBehaviour : public Behaviour
{
    RADIR_OBJECT_CLASS(SwitchBehaviour, Behaviour, 310)

public:
    SwitchBehaviour(MemoryLabel label, ObjectCreationMode mode)
        : Super(label, mode)
    {
    }
    void AddToManager() override { }
    void RemoveFromManager() override { }
};
} // namespace ScriptApiTests
