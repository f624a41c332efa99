#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/IAnimationBinding.h"

// What the muscle clip's values animate, and the objects its object-reference values index.
struct AnimationClipBindingConstant
{
    dynamic_array<GenericBinding> genericBindings {kMemDynamicArray};
    dynamic_array<PPtr<Object>> pptrCurveMapping {kMemDynamicArray};

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};
