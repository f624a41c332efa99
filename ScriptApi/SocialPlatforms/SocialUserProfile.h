#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Rendering/Texture.h"

#include <cstdint>

namespace RadirEngine::SocialPlatforms
{
// A player's profile as the game service reports it.
struct SocialUserProfile : managed::Object
{
    managed::String* userName;
    managed::String* id;
    bool isFriend;
    int32_t state;
    Texture2D* image;

    // The placeholders a profile has before the service filled it; the user id is shared with
    // scores and the local user's "not yet populated" test.
    static constexpr const char* kPlaceholderUserName = "Uninitialized";
    static constexpr const char* kPlaceholderUserID = "0";

    void Construct();
    void ConstructWith(managed::String* name, managed::String* userID, bool friendFlag, int32_t userState,
        Texture2D* picture);
    managed::String* get_userName() { return userName; }
    void SetUserName(managed::String* value) { userName = value; }
    managed::String* get_id() { return id; }
    void SetUserID(managed::String* value) { id = value; }
    bool get_isFriend() { return isFriend; }
    int32_t get_state() { return state; }
    Texture2D* get_image() { return image; }
    void SetImage(Texture2D* value) { image = value; }
    managed::String* ToString();
};
RADIR_MANAGED_TYPE(SocialUserProfile);

// The separator of the text forms of profiles, achievements and descriptions.
constexpr const char* kSocialTextSeparator = " - ";
} // namespace RadirEngine::SocialPlatforms
