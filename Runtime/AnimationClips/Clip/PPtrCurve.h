#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectModel/PPtr.h"

// One key of an object-reference curve: the object from this time on.
struct PPtrKeyframe
{
    static constexpr size_t kMinimumStreamedSize = 16;

    float time = 0.0f;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

// One object-reference property curve (a sprite renderer's sprite, for one).
struct PPtrCurve
{
    static constexpr size_t kMinimumStreamedSize = 4 + 4 + 4 + 4 + 12;

    CoreString path;
    CoreString attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    dynamic_array<PPtrKeyframe> curve {kMemAnimation};

    static const char* GetTypeString() { return "PPtrCurve"; }
    // The key values, then the script: the order the reference remapper sees them in.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};
