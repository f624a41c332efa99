/*
 * Turns a hint key into display text by looking it up and replacing the escapes listed in
 * kHintReplacements. A null or empty key, or a null lookup result, gives an empty string.
 */
#include "Game/Play/Areas/HintArea.h"

#include "Game/Flow/Localization.h"
#include "Game/GameNames.h"

#include <string>

namespace Game
{
namespace
{
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    // The search resumes behind the inserted text, so replacements are not scanned again. `from`
    // must not be empty, since an empty match would recur endlessly.
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

managed::String* HintArea::HintText()
{
    if (hintKey == nullptr || hintKey->GetLength() == 0)
        return managed::String::Empty();
    managed::String* localised = Localization::Get(hintKey);
    if (localised == nullptr)
        return managed::String::Empty();
    std::u16string text(localised->View());
    for (const auto& pair : kHintReplacements)
        ReplaceAll(text, pair[0], pair[1]);
    return managed::String::New(text);
}

RADIR_MANAGED_CLASS(HintArea, AreaZone, kGameNamespace, "HintArea")
{
    RADIR_FIELD(hintKey);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(HintText);
}
} // namespace Game
