#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringBuilder.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// The level time as seconds and hundredths ("07.46", "123.00"), no minutes, rebuilt every frame
// without making a string.
struct TimerDisplay : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kBuilderCapacity = 15;
    // Label strings the texts are written into, in turn (see ShowBuilderText).
    static constexpr int32_t kTextBufferCount = 4;
    // Shown times stop here (999,999,999.99 s): the text always fits the builder.
    static constexpr int64_t kMaxCentiseconds = 99'999'999'999;

    RadirEngine::UI::Text* label;
    RadirEngine::UI::Graphic* icon;
    managed::StringBuilder* builder;
    bool hidden;
    managed::ArrayOf<managed::String*>* textBuffers;

    void Awake();
    // Rounds to hundredths first, so 7.996 s shows 8 and 0. NaN and negative times show the zero
    // time.
    void SetTime(float seconds);
    void SetHidden(bool hide);
    bool IsHidden() const { return hidden; }

private:
    // At least two characters: the prefix before a single digit.
    void AppendTwoWide(int32_t value);
    void ShowBuilderText();
    managed::String* FreeTextBuffer();
};
RADIR_MANAGED_TYPE(TimerDisplay);
} // namespace Game
