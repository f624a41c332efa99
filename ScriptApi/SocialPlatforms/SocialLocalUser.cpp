/*
 * Builds the local user on top of a user profile and registers it with SocialUserProfile as its
 * base, so the profile's accessors and text form are not listed again.
 */
#include "ScriptApi/SocialPlatforms/SocialLocalUser.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine::SocialPlatforms
{
void SocialLocalUser::Construct()
{
    // This Construct hides the base one, so without the explicit call the inherited name, id,
    // state and image would not get their placeholders.
    SocialUserProfile::Construct();
    friends = managed::ArrayOf<SocialUserProfile*>::New(0);
    authenticated = false;
    underage = false;
}

RADIR_MANAGED_CLASS(SocialLocalUser, SocialUserProfile, "RadirEngine.SocialPlatforms.Impl", "LocalUser")
{
    builder.AddField("m_Friends", &SocialLocalUser::friends).Private();
    builder.AddField("m_Authenticated", &SocialLocalUser::authenticated).Private();
    builder.AddField("m_Underage", &SocialLocalUser::underage).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_friends);
    RADIR_METHOD(SetFriends);
    RADIR_METHOD(get_authenticated);
    RADIR_METHOD(SetAuthenticated);
    RADIR_METHOD(get_underage);
    RADIR_METHOD(SetUnderage);
}
} // namespace RadirEngine::SocialPlatforms
