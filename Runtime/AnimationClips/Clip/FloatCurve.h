#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectModel/PPtr.h"

// One float property curve: a component's (classID), a script's (114, with its script) or the
// Animator's own values such as muscles and root motion (95).
struct FloatCurve
{
    // No keys, two empty strings, the class id and the script reference.
    static constexpr size_t kMinimumStreamedSize = 16 + 4 + 4 + 4 + 12;

    CoreString path;
    CoreString attribute;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;
    int32_t hash = 0; // the legacy binding's curve-key hash, 0 until computed; not stored

    static const char* GetTypeString() { return "FloatCurve"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};
