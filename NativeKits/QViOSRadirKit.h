#pragma once

#include "Platform/AppKit/PlatformValue.h"

#include <cstdint>
#include <optional>
#include <string>

// The objects the kit's answers go to: the scripts' singletons, named after their types.
inline constexpr const char* kKitGameCenterManager = "QViOSRadirKit.GameCenterManager";
inline constexpr const char* kKitSaveGameManager = "QViOSRadirKit.SaveGameManager";
inline constexpr const char* kKitICloudSyncManager = "QViOSRadirKit.ICloudSyncManager";

// An error as the kit hands it on: the kit's own have domain "QV", code 1 and one of the texts
// below; the platform's keep theirs.
struct KitError
{
    std::string domain;
    int64_t code = 0;
    std::string localizedDescription;
};
inline constexpr const char* kKitErrorDomain = "QV";
inline constexpr const char* kKitErrorCouldNotCreateLeaderboard = "Could not create GKLeaderboard object.";
inline constexpr const char* kKitErrorCouldNotLoadLeaderboard = "GKLeaderboard could not load data.";
inline constexpr const char* kKitErrorNoLocalPlayer = "GKLocalPlayer does not exist.";
KitError MakeKitError(const char* description);
// A game-service failure as the platform reports it.
KitError MakeGameServiceError(const std::string& description);

// The JSON text {"description": ..., "code": ...} of the error.
std::string JSONString(const KitError& error);

// A malloc'ed, zero-terminated copy of the text for the caller to free; null when the text has
// no UTF-8 form.
char* createUTF8String(const std::string& text);

// The bridge between the kit and the scripts. Any thread.
class QViOSRadirKit
{
public:
    // Queues one script message for the next player-loop pass. Nothing is queued without an
    // object or method name; a null message is the empty text.
    static void sendMessage(const char* message, const char* objectName, const char* methodName);
    // The compact JSON text of a dictionary or array; none when it cannot be written.
    static std::optional<std::string> JSONStringFromJSONObject(const PlatformValue& object);
    // Standard base64 with padding and no line breaks.
    static std::string base64String(const std::string& data);
};
