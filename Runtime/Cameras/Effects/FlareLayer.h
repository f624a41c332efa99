#pragma once

#include "Runtime/ObjectModel/Behaviour.h"

// The behaviour that lets the camera on its game object draw lens flares: while enabled and
// active the camera has its own brightness per flare in the flare manager.
class FlareLayer : public Behaviour
{
    RADIR_OBJECT_CLASS(FlareLayer, Behaviour, 124)

public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode);

    void AddToManager() override;
    void RemoveFromManager() override;
};
