#pragma once

#include "Game/Play/Areas/AreaZone.h"

namespace Game
{
// An area that also carries the key of a hint text, which the head-up display shows while the
// runner is inside it.
struct HintArea : AreaZone
{
    managed::String* hintKey;

    void Construct() { AreaZone::Construct(); }
    // Empty for an empty key (nothing is looked up); else the key's localised text with the table
    // escapes replaced. A key without a text shows the key.
    managed::String* HintText();
};
RADIR_MANAGED_TYPE(HintArea);

// The string tables cannot hold a line break or a double quote: hints write them as these.
inline constexpr const char16_t* kHintReplacements[2][2] = {{u"\\n", u"\n"}, {u"''", u"\""}};
} // namespace Game
