#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <string>

class GameService;

// The game service the engine talks to: null stands for a device without the service, whose
// requests answer as GameKit-less devices do. Installed by the host (or tests) on the main thread.
void SetGameCenterService(GameService* service);
GameService* GetGameCenterService();

// A date as the system log shows it: "2016-03-01 12:30:05 +0000" for seconds since 1970 (UTC).
std::string DateDescription(int64_t secondsSince1970);

// The local player's image, kept alive for scripts; null until a sign-in or a query stores one.
ScriptingObjectPtr GetLocalPlayerImage();
void SetLocalPlayerImage(ScriptingObjectPtr image);

// Managed images of player photos. The placeholder is a new 76 x 76 texture; a photo becomes a
// texture of its size holding the decoded PNG (the texture's wrapper comes back also when the
// bytes do not decode).
ScriptingObjectPtr MakeUserImagePlaceholder();
ScriptingObjectPtr UIImageToTexture(const std::string& png);
// The photo when there is one, else (only after an error) a placeholder.
ScriptingObjectPtr UserImageFromPhotoResult(const std::string& png, bool failed);
