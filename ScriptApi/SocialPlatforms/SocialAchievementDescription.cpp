/*
 * Fills an achievement description from the values handed to its constructor, turns it into one
 * line of text and registers the class for scripts as AchievementDescription. Construct stores the
 * references as given; a text that is null prints later as an empty piece, because SocialText
 * handles null. SocialUserProfile.h is included for kSocialTextSeparator, which profiles use for
 * their text too.
 */
#include "ScriptApi/SocialPlatforms/SocialAchievementDescription.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/SocialPlatforms/SocialText.h"
#include "ScriptApi/SocialPlatforms/SocialUserProfile.h"

namespace RadirEngine::SocialPlatforms
{
void SocialAchievementDescription::Construct(managed::String* identifier, managed::String* titleText,
    Texture2D* picture, managed::String* achieved, managed::String* unachieved, bool hiddenFlag, int32_t pointCount)
{
    set_id(identifier);
    title = titleText;
    image = picture;
    achievedDescription = achieved;
    unachievedDescription = unachieved;
    hidden = hiddenFlag;
    points = pointCount;
}

managed::String* SocialAchievementDescription::ToString()
{
    // Order matters to readers of the text: id, title, both descriptions, points, then hidden, so
    // a visible achievement of 10 points ends in " - 10 - False". The image is left out.
    SocialText text(kSocialTextSeparator);
    text.Add(id).Add(title).Add(achievedDescription).Add(unachievedDescription).Add(points).Add(hidden);
    return text.Finish();
}

RADIR_MANAGED_CLASS(
    SocialAchievementDescription, managed::Object, "RadirEngine.SocialPlatforms.Impl", "AchievementDescription")
{
    builder.AddField("m_Title", &SocialAchievementDescription::title).Private();
    builder.AddField("m_Image", &SocialAchievementDescription::image).Private();
    builder.AddField("m_AchievedDescription", &SocialAchievementDescription::achievedDescription).Private();
    builder.AddField("m_UnachievedDescription", &SocialAchievementDescription::unachievedDescription).Private();
    builder.AddField("m_Hidden", &SocialAchievementDescription::hidden).Private();
    builder.AddField("m_Points", &SocialAchievementDescription::points).Private();
    builder.AddField("m_ID", &SocialAchievementDescription::id).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_id);
    RADIR_METHOD(set_id);
    RADIR_METHOD(get_title);
    RADIR_METHOD(get_achievedDescription);
    RADIR_METHOD(get_unachievedDescription);
    RADIR_METHOD(get_hidden);
    RADIR_METHOD(get_points);
    RADIR_METHOD(get_image);
    RADIR_METHOD(SetImage);
    RADIR_METHOD(ToString);
}
} // namespace RadirEngine::SocialPlatforms
