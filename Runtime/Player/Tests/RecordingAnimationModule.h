#pragma once

#include "Runtime/Player/ModuleInterfaces.h"

// A stand-in animation module that keeps the last custom binding a class registered with it.
class RecordingAnimationModule : public IAnimation
{
public:
    void Update() override { }
    void RegisterBinding(int classID, int customBindingType, IAnimationBinding* binding) override
    {
        registeredClassID = classID;
        registeredType = customBindingType;
        registered = binding;
    }
    int registeredClassID = 0;
    int registeredType = 0;
    IAnimationBinding* registered = nullptr;
};
