/*
 * Colours a title by splitting it at spaces and wrapping each word in a rich text colour tag.
 * SetText passes the value through Compose with the component's two colours and hands the result
 * to the Text that Awake found on the same object, so Awake must run before either accessor.
 */
#include "Game/Flow/Screens/ColouredWords.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game
{
namespace
{
std::string Hex(RadirEngine::Color colour)
{
    // Clamping keeps each channel at two hex digits, so six digits and the terminator fit the
    // buffer of 8. A value of 0.5 becomes 127.5, rounds to 128 and prints as 80. Alpha is dropped.
    const auto channel
        = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof(text), "%02X%02X%02X", channel(colour.r), channel(colour.g), channel(colour.b));
    return text;
}
} // namespace

void ColouredWords::Construct()
{
    highlight = RadirEngine::Color {1.0f, 0.0f, 0.0f, 1.0f};
    second = RadirEngine::Color {0.0f, 0.0f, 0.0f, 1.0f};
}

void ColouredWords::Awake()
{
    text = get_gameObject()->GetComponent<RadirEngine::UI::Text>();
}

managed::String* ColouredWords::Compose(managed::String* value, RadirEngine::Color highlight, RadirEngine::Color second)
{
    if (value == nullptr)
        return value;
    std::vector<std::string> words;
    const std::string whole = value->ToUTF8();
    size_t start = 0;
    for (size_t space = whole.find(' ');; space = whole.find(' ', start))
    {
        // Every single space separates, so a double, leading or trailing space yields an empty
        // word that counts too. An empty string gives one empty word.
        words.push_back(whole.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    // Also keeps the index into the three colours below in range.
    if (words.size() != 2 && words.size() != 3)
        return value;
    const std::string colours[3] = {Hex(highlight), Hex(second), Hex(highlight)};
    std::string composed;
    // With the default colours, LEVEL SELECT becomes LEVEL in FF0000 and SELECT in 000000, joined
    // by one space.
    for (size_t i = 0; i < words.size(); ++i)
        composed += (i == 0 ? "" : " ") + std::string("<color=#") + colours[i] + ">" + words[i] + "</color>";
    return managed::String::NewFromUTF8(composed);
}

void ColouredWords::SetText(managed::String* value)
{
    SceneSetup::Present(text)->SetText(Compose(value, highlight, second));
}

managed::String* ColouredWords::GetText()
{
    // Reads from the label, not from a stored original, so a coloured title comes back with its
    // tags.
    return SceneSetup::Present(text)->GetText();
}

RADIR_MANAGED_CLASS(ColouredWords, RadirEngine::MonoBehaviour, kGameNamespace, "ColouredWords")
{
    RADIR_FIELD(highlight);
    RADIR_FIELD(second);
    RADIR_FIELD(text).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(SetText);
    RADIR_METHOD(GetText);
    RADIR_METHOD(Awake).Private();
}

RADIR_MANAGED_CLASS(EmptyBehaviour, RadirEngine::MonoBehaviour, kGameNamespace, "EmptyBehaviour")
{
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
