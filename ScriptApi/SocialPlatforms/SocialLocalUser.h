#pragma once

#include "ScriptApi/SocialPlatforms/SocialUserProfile.h"

namespace RadirEngine::SocialPlatforms
{
// The signed-in player: a profile with its friends and its sign-in and age flags.
struct SocialLocalUser : SocialUserProfile
{
    managed::ArrayOf<SocialUserProfile*>* friends;
    bool authenticated;
    bool underage;

    void Construct();
    managed::ArrayOf<SocialUserProfile*>* get_friends() { return friends; }
    void SetFriends(managed::ArrayOf<SocialUserProfile*>* value) { friends = value; }
    bool get_authenticated() { return authenticated; }
    void SetAuthenticated(bool value) { authenticated = value; }
    bool get_underage() { return underage; }
    void SetUnderage(bool value) { underage = value; }
};
RADIR_MANAGED_TYPE(SocialLocalUser);
} // namespace RadirEngine::SocialPlatforms
