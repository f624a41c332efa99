#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"

namespace Game
{
// Scripts' way to the kit's screenshot sharing.
struct SimpleSharing : managed::Object
{
    // Offers a picture of the game with the message and the link (either may be null).
    static void Share(managed::String* message, managed::String* url);
};
RADIR_MANAGED_TYPE(SimpleSharing);
} // namespace Game
