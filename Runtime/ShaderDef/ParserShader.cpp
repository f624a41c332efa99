/*
 * Records vertex channel bindings and builds the root state, whose fog values refer to global
 * properties.
 */
#include "Runtime/ShaderDef/ParserShader.h"

#include "Runtime/ShaderSystem/FastPropertyName.h"

namespace ShaderDef
{
void ChannelBindings::BindChannel(int32_t sourceChannel, int32_t target)
{
    if (target >= 0 && target < kTargetCount)
    {
        source[target] = sourceChannel;
        targetMask |= 1u << target;
    }
    // A negative channel goes to bit 31. Binding channel 3 to target 5 gives source[5] = 3,
    // targetMask 0x20 and sourceMask 0x8.
    sourceMask |= sourceChannel < 0 ? 1u << 31 : 1u << (sourceChannel & 31);
}

ParserState InitDefaultParserState()
{
    ParserState state;
    // Statics, so later calls hand Init the same variables.
    static int32_t s_FogColor = -1, s_FogStart = -1, s_FogEnd = -1, s_FogDensity = -1;
    FastPropertyName::Init(s_FogColor, "radir_FogColor");
    FastPropertyName::Init(s_FogStart, "radir_FogStart");
    FastPropertyName::Init(s_FogEnd, "radir_FogEnd");
    FastPropertyName::Init(s_FogDensity, "radir_FogDensity");
    state.fogColor.id = s_FogColor;
    state.fogColor.name = "radir_FogColor";
    state.fogStart.id = s_FogStart;
    state.fogEnd.id = s_FogEnd;
    state.fogDensity.id = s_FogDensity;
    return state;
}
} // namespace ShaderDef
