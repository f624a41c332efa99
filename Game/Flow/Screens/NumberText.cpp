#include "Game/Flow/Screens/NumberText.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"

#include <algorithm>

namespace Game
{
namespace
{
constexpr char16_t kMinusSign = u'-';
}

void NumberText::StaticConstruct()
{
    digits = managed::ArrayOf<char16_t>::New(10);
    for (int32_t i = 0; i < 10; ++i)
        digits->Data()[i] = char16_t(u'0' + i);
}

void NumberText::AppendDigitsReversed(managed::StringBuilder* builder, uint32_t magnitude)
{
    if (digits == nullptr)
        StaticConstruct();
    do
    {
        builder->Append(digits->Data()[magnitude % 10]);
        magnitude /= 10;
    } while (magnitude != 0);
}

void NumberText::ReverseFrom(managed::StringBuilder* builder, int32_t start)
{
    char16_t* chars = builder->chars->Data();
    std::reverse(chars + start, chars + builder->get_Length());
}

void NumberText::AppendInt(managed::StringBuilder* builder, int32_t n)
{
    if (builder == nullptr)
        managed::RaiseArgumentNull("builder");
    const int32_t start = builder->get_Length();
    // Negated as unsigned: -n of the smallest int does not fit an int.
    const uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    AppendDigitsReversed(builder, magnitude);
    if (n < 0)
        builder->Append(kMinusSign);
    ReverseFrom(builder, start);
}

void NumberText::AppendUInt(managed::StringBuilder* builder, uint32_t n)
{
    if (builder == nullptr)
        managed::RaiseArgumentNull("builder");
    const int32_t start = builder->get_Length();
    AppendDigitsReversed(builder, n);
    ReverseFrom(builder, start);
}

RADIR_MANAGED_CLASS(NumberText, managed::Object, kGameNamespace, "NumberText")
{
    builder.Abstract().Sealed();
    builder.AddStaticField("digits", &NumberText::digits).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(AppendInt);
    RADIR_METHOD(AppendUInt);
}
} // namespace Game
