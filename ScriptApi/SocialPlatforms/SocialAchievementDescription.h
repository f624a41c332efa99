/*
 * Holds the facts about one achievement as plain fields that Construct fills in one go. After that
 * the struct's methods can replace only the id and the image; the other values have getters alone.
 * Getters for texts and image hand out the stored pointers themselves, not copies.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Rendering/Texture.h"

#include <cstdint>

namespace RadirEngine::SocialPlatforms
{
// What an achievement is: its texts, image, points and whether it is hidden.
struct SocialAchievementDescription : managed::Object
{
    managed::String* title;
    Texture2D* image;
    // Kept side by side with unachievedDescription; no method here chooses between the two.
    managed::String* achievedDescription;
    managed::String* unachievedDescription;
    bool hidden;
    int32_t points;
    managed::String* id;

    void Construct(managed::String* identifier, managed::String* titleText, Texture2D* picture,
        managed::String* achieved, managed::String* unachieved, bool hiddenFlag, int32_t pointCount);
    managed::String* get_id() { return id; }
    void set_id(managed::String* value) { id = value; }
    managed::String* get_title() { return title; }
    managed::String* get_achievedDescription() { return achievedDescription; }
    managed::String* get_unachievedDescription() { return unachievedDescription; }
    bool get_hidden() { return hidden; }
    int32_t get_points() { return points; }
    Texture2D* get_image() { return image; }
    void SetImage(Texture2D* value) { image = value; }
    managed::String* ToString();
};
RADIR_MANAGED_TYPE(SocialAchievementDescription);
} // namespace RadirEngine::SocialPlatforms
