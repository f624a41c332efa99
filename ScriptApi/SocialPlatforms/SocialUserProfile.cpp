/*
 * Creates user profiles in a default and a full form, prints them and registers the class, which
 * also serves as the base of the local user. Both constructors set the same five fields, so a
 * field added to the struct needs a value in each of them.
 */
#include "ScriptApi/SocialPlatforms/SocialUserProfile.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/SocialPlatforms/SocialText.h"

namespace RadirEngine::SocialPlatforms
{
void SocialUserProfile::Construct()
{
    userName = managed::String::NewFromUTF8(kPlaceholderUserName);
    id = managed::String::NewFromUTF8(kPlaceholderUserID);
    isFriend = false;
    state = 3;
    // A default profile gets a 32 x 32 texture made for it here, while ConstructWith keeps
    // whatever picture it is handed.
    image = managed::New<Texture2D>(&Texture2D::Construct, 32, 32);
}

void SocialUserProfile::ConstructWith(
    managed::String* name, managed::String* userID, bool friendFlag, int32_t userState, Texture2D* picture)
{
    userName = name;
    id = userID;
    isFriend = friendFlag;
    state = userState;
    image = picture;
}

managed::String* SocialUserProfile::ToString()
{
    // The image is left out. A default profile prints as "0 - Uninitialized - False - 3".
    SocialText text(kSocialTextSeparator);
    text.Add(id).Add(userName).Add(isFriend).Add(state);
    return text.Finish();
}

RADIR_MANAGED_CLASS(SocialUserProfile, managed::Object, "RadirEngine.SocialPlatforms.Impl", "UserProfile")
{
    builder.AddField("m_UserName", &SocialUserProfile::userName).Private();
    builder.AddField("m_ID", &SocialUserProfile::id).Private();
    builder.AddField("m_IsFriend", &SocialUserProfile::isFriend).Private();
    builder.AddField("m_State", &SocialUserProfile::state).Private();
    builder.AddField("m_Image", &SocialUserProfile::image).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWith);
    RADIR_METHOD(get_userName);
    RADIR_METHOD(SetUserName);
    RADIR_METHOD(get_id);
    RADIR_METHOD(SetUserID);
    RADIR_METHOD(get_isFriend);
    RADIR_METHOD(get_state);
    RADIR_METHOD(get_image);
    RADIR_METHOD(SetImage);
    RADIR_METHOD(ToString);
}
} // namespace RadirEngine::SocialPlatforms
