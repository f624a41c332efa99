/*
 * Builds one string from localised lines and fixed separators, and puts it on the label once at
 * start.
 */
#include "Game/Flow/Screens/ComposedText.h"

#include "Game/Flow/Localization.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

#include <string>

namespace Game
{
namespace
{
std::string Localised(const char* key)
{
    managed::String* text = Localization::Get(managed::String::NewFromUTF8(key));
    // A null text becomes an empty string, so that line stays blank and the others keep their
    // places.
    return text != nullptr ? text->ToUTF8() : std::string();
}
} // namespace

managed::String* ComposedText::Compose()
{
    std::string text = Localised(kKeys[0]);
    for (int32_t i = 1; i < kLineCount; ++i)
        text += std::string(kSeparators[i - 1]) + kPatternBefore + Localised(kKeys[i]) + kPatternAfter;
    text += kSeparators[kLineCount - 1];
    return managed::String::NewFromUTF8(text);
}

void ComposedText::Start()
{
    if (SceneSetup::IsLive(label))
        label->SetText(Compose());
}

RADIR_MANAGED_CLASS(ComposedText, RadirEngine::MonoBehaviour, kGameNamespace, "ComposedText")
{
    RADIR_FIELD(label);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Compose);
}
} // namespace Game
