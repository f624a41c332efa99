#pragma once

#include "Runtime/ObjectModel/Behaviour.h"

// A light component. Scenes reference lights (the render settings' sun) before the lighting code
// gives them behaviour; until then the class is not registered, no light is ever created and such
// references resolve to nothing.
class Light : public Behaviour
{
    RADIR_OBJECT_CLASS(Light, Behaviour, 108)

public:
    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
