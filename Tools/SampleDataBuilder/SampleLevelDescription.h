#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "ScriptApi/Math/Vector3.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

// Reading the fields of a level description's parts (Levels/<scene>.json): each reader throws a
// `LevelDescriptionError` naming the field and the part when the field is missing or malformed.
namespace LevelDescription
{
using Json = nlohmann::json;

// A malformed description: the builder reports the message and writes no data.
struct Error
{
    std::string message;
};

inline float Number(const Json& part, const char* key)
{
    const auto found = part.find(key);
    if (found == part.end() || !found->is_number())
        throw Error {std::string("'") + key + "' is missing or not a number in " + part.dump()};
    return found->get<float>();
}

inline float Number(const Json& part, const char* key, float fallback)
{
    return part.contains(key) ? Number(part, key) : fallback;
}

inline std::string String(const Json& part, const char* key, const char* fallback = nullptr)
{
    const auto found = part.find(key);
    if (found != part.end() && found->is_string())
        return found->get<std::string>();
    if (fallback == nullptr)
        throw Error {std::string("'") + key + "' is missing or not a text in " + part.dump()};
    return fallback;
}

inline RadirEngine::Vector3 Vector(const Json& part, const char* key)
{
    const auto found = part.find(key);
    if (found == part.end() || !found->is_array() || found->size() != 2 || !(*found)[0].is_number()
        || !(*found)[1].is_number())
        throw Error {std::string("'") + key + "' is not a pair of numbers in " + part.dump()};
    return RadirEngine::Vector3 {(*found)[0].get<float>(), (*found)[1].get<float>(), 0.0f};
}

inline RadirEngine::Vector3 Vector(const Json& part, const char* key, RadirEngine::Vector3 fallback)
{
    return part.contains(key) ? Vector(part, key) : fallback;
}

inline std::array<float, 3> Triple(const Json& part, const char* key, const char* meaning)
{
    const auto found = part.find(key);
    bool numbers = found != part.end() && found->is_array() && found->size() == 3;
    for (size_t i = 0; numbers && i < 3; ++i)
        numbers = (*found)[i].is_number();
    if (!numbers)
        throw Error {std::string("'") + key + "' is not three numbers (" + meaning + ") in " + part.dump()};
    return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
}

inline ColorRGBAf Colour(const Json& part, const char* key)
{
    const std::array<float, 3> rgb = Triple(part, key, "red, green, blue");
    return ColorRGBAf(rgb[0], rgb[1], rgb[2], 1.0f);
}

inline ColorRGBAf Colour(const Json& part, const char* key, const ColorRGBAf& fallback)
{
    return part.contains(key) ? Colour(part, key) : fallback;
}
} // namespace LevelDescription

// Reads the scene's level description (in `folder`); false (with `error` set) when the file is
// missing or not a JSON object.
bool ReadSampleLevelDescription(
    const std::string& folder, const std::string& sceneName, LevelDescription::Json& level, std::string& error);

// Builds with `build` from the scene's level description (in `folder`); false (with `error` set,
// naming the level) when the description is missing or `build` finds a fault in it.
template<class Build>
bool BuildFromSampleLevelDescription(
    const std::string& folder, const std::string& sceneName, std::string& error, Build&& build)
{
    LevelDescription::Json level;
    if (!ReadSampleLevelDescription(folder, sceneName, level, error))
        return false;
    try
    {
        build(level);
    }
    catch (const LevelDescription::Error& failure)
    {
        error = sceneName + ": " + failure.message;
        return false;
    }
    catch (const LevelDescription::Json::exception& failure)
    {
        error = sceneName + ": " + failure.what();
        return false;
    }
    return true;
}
