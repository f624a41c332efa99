#include "Game/Services/Kit/SimpleSharing.h"

#include "Game/Services/Kit/KitNames.h"
#include "NativeKits/NativeKitEntries.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

#include <string>

namespace Game
{
void SimpleSharing::Share(managed::String* message, managed::String* url)
{
    // The entry reads the texts during the call only; a null string goes as a null pointer.
    const std::string messageText = message != nullptr ? message->ToUTF8() : std::string();
    const std::string urlText = url != nullptr ? url->ToUTF8() : std::string();
    QVSimpleSharingShareScreenshot(
        message != nullptr ? messageText.c_str() : nullptr, url != nullptr ? urlText.c_str() : nullptr);
}

RADIR_MANAGED_CLASS(SimpleSharing, managed::Object, kKitNamespace, "SimpleSharing")
{
    RADIR_METHOD(Share);
}
} // namespace Game
