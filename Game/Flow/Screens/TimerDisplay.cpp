#include "Game/Flow/Screens/TimerDisplay.h"

#include "Game/Flow/Screens/NumberText.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Text/TextGenerator.h"

#include <cmath>
#include <cstring>

namespace Game
{
namespace
{
constexpr char16_t kPrefix = u'0';
constexpr char16_t kSeparator = u'.';

// Hundredths of a second, rounded half to even before the split into seconds and hundredths.
int64_t Centiseconds(float seconds)
{
    if (!(seconds >= 0.0f))
        return 0;
    const double rounded = std::nearbyint(double(seconds) * 100.0);
    return rounded >= double(TimerDisplay::kMaxCentiseconds) ? TimerDisplay::kMaxCentiseconds : int64_t(rounded);
}

bool Holds(RadirEngine::TextGenerator* generator, managed::String* text)
{
    return generator != nullptr && generator->m_LastString == text;
}
} // namespace

void TimerDisplay::Awake()
{
    builder = managed::StringBuilder::New(kBuilderCapacity);
    textBuffers = managed::ArrayOf<managed::String*>::New(kTextBufferCount);
    for (int32_t i = 0; i < kTextBufferCount; ++i)
        textBuffers->Data()[i] = managed::String::Allocate(kBuilderCapacity);
}

void TimerDisplay::AppendTwoWide(int32_t value)
{
    if (value <= 9)
        builder->Append(kPrefix);
    NumberText::AppendInt(builder, value);
}

void TimerDisplay::SetTime(float seconds)
{
    if (builder == nullptr)
        Awake();
    const int64_t total = Centiseconds(seconds);
    builder->Clear();
    AppendTwoWide(int32_t(total / 100));
    builder->Append(kSeparator);
    AppendTwoWide(int32_t(total % 100));
    ShowBuilderText();
}

// A buffer neither the label nor its text generators hold: they compare a new text with the one
// they hold by content, so rewriting a held string would hide the change from them.
managed::String* TimerDisplay::FreeTextBuffer()
{
    for (int32_t i = 0; i < kTextBufferCount; ++i)
    {
        managed::String* buffer = textBuffers->Data()[i];
        if (buffer != label->m_Text && !Holds(label->m_TextCache, buffer)
            && !Holds(label->m_TextCacheForLayout, buffer))
            return buffer;
    }
    return nullptr;
}

// The label gets the builder's text in a reused string; a new one only if none is free.
void TimerDisplay::ShowBuilderText()
{
    if (!SceneSetup::IsLive(label))
        return;
    managed::String* buffer = FreeTextBuffer();
    const int32_t length = builder->get_Length();
    if (buffer == nullptr || length > kBuilderCapacity)
    {
        label->SetText(builder->ToString());
        return;
    }
    std::memcpy(buffer->GetChars(), builder->View().data(), sizeof(char16_t) * size_t(length));
    buffer->GetChars()[length] = u'\0';
    buffer->length = length;
    label->SetText(buffer);
}

void TimerDisplay::SetHidden(bool hide)
{
    hidden = hide;
    if (SceneSetup::IsLive(label))
        label->set_enabled(!hide);
    if (SceneSetup::IsLive(icon))
        icon->set_enabled(!hide);
}

RADIR_MANAGED_CLASS(TimerDisplay, RadirEngine::MonoBehaviour, kGameNamespace, "TimerDisplay")
{
    RADIR_FIELD(label);
    RADIR_FIELD(icon);
    RADIR_FIELD(builder).Private();
    RADIR_FIELD(hidden).Private();
    RADIR_FIELD(textBuffers).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(SetTime);
    RADIR_METHOD(SetHidden);
    RADIR_METHOD(IsHidden);
}
} // namespace Game
