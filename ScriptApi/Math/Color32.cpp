/*
 * Converts colours between float and byte components and writes them as text. FromColor is the one
 * narrowing step, and FormatRgb goes through it, so the hex text shows the same truncated bytes
 * that a conversion gives.
 */
#include "ScriptApi/Math/Color32.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/Mathf.h"

#include <cmath>

namespace RadirEngine
{
namespace
{
// NaN survives the clamp, and casting it to an integer is undefined: it gives 0, as the lowest
// component does.
uint8_t UnitToByte(float component)
{
    if (std::isnan(component))
        return 0;
    // The clamp keeps the product within 0 to 255, so the casts cannot wrap. Because of truncation
    // 0.999 gives 254, and 255 needs a component of 1 or more.
    return uint8_t(int32_t(Mathf::ClampUnit(component) * 255.0f));
}
} // namespace

void Color32::Construct(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    r = red;
    g = green;
    b = blue;
    a = alpha;
}

managed::String* Color32::ToString()
{
    return ScriptText::Format("Color32({0}, {1}, {2}, {3})", BoxArguments(r, g, b, a));
}

Color32 Color32::FromColor(Color c)
{
    return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)};
}

Color Color32::ToColor(Color32 c)
{
    // 255 returns as exactly 1, but a round trip loses precision: 0.5 becomes 127, which returns
    // as about 0.498.
    return {float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f};
}

managed::String* ColorText::FormatRgb(Color c)
{
    const Color32 bytes = Color32::FromColor(c);
    // Two upper-case hex digits a byte keep the length fixed: mid grey gives #7F7F7F.
    return ScriptText::Format("#{0:X2}{1:X2}{2:X2}", BoxArguments(bytes.r, bytes.g, bytes.b));
}

RADIR_MANAGED_STRUCT(Color32, "RadirEngine", "Color32")
{
    RADIR_FIELD(r);
    RADIR_FIELD(g);
    RADIR_FIELD(b);
    RADIR_FIELD(a);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(ToString);
    RADIR_METHOD_AS("op_Implicit", &Color32::FromColor);
    RADIR_METHOD_AS("op_Implicit", &Color32::ToColor);
}

RADIR_MANAGED_CLASS(ColorText, managed::Object, "RadirEngine", "ColorText")
{
    builder.Abstract().Sealed();
    RADIR_METHOD(FormatRgb);
}
} // namespace RadirEngine
