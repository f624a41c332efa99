/*
 * Turns shader text into tokens, one per call of Next, between Start, which copies the text, and
 * Finish, which drops it. At each position Next tries keyword tables and the bracket, number,
 * directive and word rules, and the longest match wins. Which tables are tried depends on m_State;
 * a keyword may carry the state that follows it, so the same word can give different tokens in
 * different blocks. The payload of a token is left in m_Value, and m_Line is kept for error
 * messages. Comments, blanks and directives are consumed inside Next and yield no token.
 */
#include "Runtime/ShaderDef/Lexer.h"

#include "Runtime/ShaderDef/ShaderErrorList.h"

#include <cstring>
#include <span>

namespace ShaderDef
{
namespace
{
// One table row. The text must be in upper case, as just the input is folded before the
// comparison, and it may hold a blank or a brace, as in "PREVIOUS ALPHA" with exactly one blank.
struct LexKeyword
{
    const char* text;
    Token token;
    int32_t value;
    LexerState after;
};

constexpr LexerState kLexSame = kLexKeep;

// Group A: the general keywords.
const LexKeyword kLexGeneralKeywords[] = {
    {"PROPERTIES", kTokenProperties, 0, kLexSame}, {"RANGE", kTokenRange, 0, kLexSame},
    {"BINDCHANNELS", kTokenBindChannels, 0, kLexSame}, {"TAGS", kTokenTags, 0, kLexSame},
    {"LOD", kTokenLod, 0, kLexSame}, {"SHADER", kTokenShader, 0, kLexSame},
    {"SUBSHADER", kTokenSubShader, 0, kLexSame}, {"CATEGORY", kTokenCategory, 0, kLexSame},
    {"FALLBACK", kTokenFallback, 0, kLexSame}, {"DEPENDENCY", kTokenDependency, 0, kLexSame},
    {"CUSTOMEDITOR", kTokenCustomEditor, 0, kLexSame},
    {"SEPARATESPECULAR", kTokenSeparateSpecular, 0, kLexSame}, {"OFFSET", kTokenOffset, 0, kLexSame},
    {"NAME", kTokenName, 0, kLexSame}, {"ZWRITE", kTokenZWrite, 0, kLexSame},
    {"ALPHATOMASK", kTokenAlphaToMask, 0, kLexSame}, {"CULL", kTokenCull, 0, kLexSame},
    {"MATERIAL", kTokenMaterial, 0, kLexSame}, {"AMBIENT", kTokenAmbient, 0, kLexSame},
    {"DIFFUSE", kTokenDiffuse, 0, kLexSame}, {"SPECULAR", kTokenSpecular, 0, kLexSame},
    {"EMISSION", kTokenEmission, 0, kLexSame}, {"SHININESS", kTokenShininess, 0, kLexSame},
    {"COLOR", kTokenColor, 0, kLexSame}, {"LIGHTING", kTokenLighting, 0, kLexSame},
    {"GPUPROGRAMID", kTokenGpuProgramId, 0, kLexSame}, {"BIND", kTokenBind, 0, kLexBindTarget},
    {"ON", kTokenOnValue, 0, kLexSame}, {"TRUE", kTokenOnValue, 0, kLexSame},
    {"OFF", kTokenOffValue, 0, kLexSame}, {"FALSE", kTokenOffValue, 0, kLexSame},
    {"ZTEST", kTokenZTest, 0, kLexCompareMode}, {"ALPHATEST", kTokenAlphaTest, 0, kLexCompareMode},
    {"FOG", kTokenFog, 0, kLexFogBlock}, {"STENCIL", kTokenStencil, 0, kLexStencilBlock},
    {"COLORMASK", kTokenColorMask, 0, kLexColorMaskMode},
    {"COLORMATERIAL", kTokenColorMaterial, 0, kLexColorMaterialMode},
    {"FRONT", kTokenCullValue, 1, kLexSame}, {"BACK", kTokenCullValue, 2, kLexSame},
    {"BLEND", kTokenBlend, 0, kLexInitial}, {"BLENDOP", kTokenBlendOp, 0, kLexInitial},
    {"PASS", kTokenPass, 0, kLexInitial}, {"GRABPASS", kTokenGrabPass, 0, kLexInitial},
    {"USEPASS", kTokenUsePass, 0, kLexInitial}, {"PROGRAM", kTokenProgram, 0, kLexInitial},
    {"SUBPROGRAM", kTokenSubProgram, 0, kLexInitial},
    {"ZERO", kTokenBlendFactorValue, 0, kLexSame}, {"ONE", kTokenBlendFactorValue, 1, kLexSame},
    {"DSTCOLOR", kTokenBlendFactorValue, 2, kLexSame}, {"SRCCOLOR", kTokenBlendFactorValue, 3, kLexSame},
    {"ONEMINUSDSTCOLOR", kTokenBlendFactorValue, 4, kLexSame},
    {"SRCALPHA", kTokenBlendFactorValue, 5, kLexSame},
    {"ONEMINUSSRCCOLOR", kTokenBlendFactorValue, 6, kLexSame},
    {"DSTALPHA", kTokenBlendFactorValue, 7, kLexSame},
    {"ONEMINUSDSTALPHA", kTokenBlendFactorValue, 8, kLexSame},
    {"SRCALPHASATURATE", kTokenBlendFactorValue, 9, kLexSame},
    {"ONEMINUSSRCALPHA", kTokenBlendFactorValue, 10, kLexSame},
    {"CONSTANTCOLOR", kTokenBlendFactorValue, 1, kLexSame},
    {"ONEMINUSCONSTANTCOLOR", kTokenBlendFactorValue, 0, kLexSame},
    {"CONSTANTALPHA", kTokenBlendFactorValue, 1, kLexSame},
    {"ONEMINUSCONSTANTALPHA", kTokenBlendFactorValue, 0, kLexSame},
    {"ADD", kTokenBlendOpValue, 0, kLexSame}, {"SUB", kTokenBlendOpValue, 1, kLexSame},
    {"REVSUB", kTokenBlendOpValue, 2, kLexSame}, {"MIN", kTokenBlendOpValue, 3, kLexSame},
    {"MAX", kTokenBlendOpValue, 4, kLexSame}, {"LOGICALCLEAR", kTokenBlendOpValue, 5, kLexSame},
    {"LOGICALSET", kTokenBlendOpValue, 6, kLexSame}, {"LOGICALCOPY", kTokenBlendOpValue, 7, kLexSame},
    {"LOGICALCOPYINVERTED", kTokenBlendOpValue, 8, kLexSame},
    {"LOGICALNOOP", kTokenBlendOpValue, 9, kLexSame}, {"LOGICALINVERT", kTokenBlendOpValue, 10, kLexSame},
    {"LOGICALAND", kTokenBlendOpValue, 11, kLexSame}, {"LOGICALNAND", kTokenBlendOpValue, 12, kLexSame},
    {"LOGICALOR", kTokenBlendOpValue, 13, kLexSame}, {"LOGICALNOR", kTokenBlendOpValue, 14, kLexSame},
    {"LOGICALXOR", kTokenBlendOpValue, 15, kLexSame}, {"LOGICALEQUIV", kTokenBlendOpValue, 16, kLexSame},
    {"LOGICALANDREVERSE", kTokenBlendOpValue, 17, kLexSame},
    {"LOGICALANDINVERTED", kTokenBlendOpValue, 18, kLexSame},
    {"LOGICALORREVERSE", kTokenBlendOpValue, 19, kLexSame},
    {"LOGICALORINVERTED", kTokenBlendOpValue, 20, kLexSame},
    {"MULTIPLY", kTokenBlendOpValue, 21, kLexSame}, {"SCREEN", kTokenBlendOpValue, 22, kLexSame},
    {"OVERLAY", kTokenBlendOpValue, 23, kLexSame}, {"DARKEN", kTokenBlendOpValue, 24, kLexSame},
    {"LIGHTEN", kTokenBlendOpValue, 25, kLexSame}, {"COLORDODGE", kTokenBlendOpValue, 26, kLexSame},
    {"COLORBURN", kTokenBlendOpValue, 27, kLexSame}, {"HARDLIGHT", kTokenBlendOpValue, 28, kLexSame},
    {"SOFTLIGHT", kTokenBlendOpValue, 29, kLexSame}, {"DIFFERENCE", kTokenBlendOpValue, 30, kLexSame},
    {"EXCLUSION", kTokenBlendOpValue, 31, kLexSame}, {"HSLHUE", kTokenBlendOpValue, 32, kLexSame},
    {"HSLSATURATION", kTokenBlendOpValue, 33, kLexSame}, {"HSLCOLOR", kTokenBlendOpValue, 34, kLexSame},
    {"HSLLUMINOSITY", kTokenBlendOpValue, 35, kLexSame},
};

// Group B: texture dimensions and program declarations.
const LexKeyword kLexTextureKeywords[] = {
    {"SETTEXTURE", kTokenSetTexture, 0, kLexTextureOptions},
    {"2D", kTokenTextureDimension, 2, kLexTextureOptions},
    {"3D", kTokenTextureDimension, 3, kLexTextureOptions},
    {"CUBE", kTokenTextureDimension, 4, kLexTextureOptions},
    {"RECT", kTokenTextureDimension, 2, kLexTextureOptions},
    {"ANY", kTokenTextureDimension, 5, kLexTextureOptions},
    {"FLOAT", kTokenFloat, 0, kLexSame}, {"INT", kTokenFloat, 0, kLexSame},
    {"VECTOR", kTokenVector, 0, kLexSame}, {"MATRIX", kTokenMatrix, 0, kLexSame},
    {"MATRIXHALF", kTokenMatrixHalf, 0, kLexSame}, {"KEYWORDS", kTokenKeywords, 0, kLexSame},
    {"CONSTBUFFER", kTokenConstBuffer, 0, kLexSame}, {"BINDCB", kTokenBindCB, 0, kLexSame},
    {"SETBUFFER", kTokenSetBuffer, 0, kLexSame}, {"GPUPROGRAMINDEX", kTokenGpuProgramIndex, 0, kLexSame},
    {"VECTORINT", kTokenVectorInt, 0, kLexSame}, {"SCALARINT", kTokenScalarInt, 0, kLexSame},
    {"VECTORBOOL", kTokenVectorBool, 0, kLexSame}, {"SCALARBOOL", kTokenScalarBool, 0, kLexSame},
    {"VECTORHALF", kTokenVectorHalf, 0, kLexSame}, {"SCALARHALF", kTokenScalarHalf, 0, kLexSame},
    {"VECTORSHORT", kTokenVectorShort, 0, kLexSame}, {"SCALARSHORT", kTokenScalarShort, 0, kLexSame},
};

// Group C: texture-stage options.
const LexKeyword kLexStageKeywords[] = {
    {"BIND", kTokenBind, 0, kLexSame}, {"CONSTANTCOLOR", kTokenConstantColor, 0, kLexSame},
    {"COMBINE", kTokenCombine, 0, kLexSame}, {"ONE", kTokenOne, 0, kLexSame},
    {"QUAD", kTokenQuad, 0, kLexSame}, {"DOUBLE", kTokenDouble, 0, kLexSame},
    {"LERP", kTokenLerp, 0, kLexSame}, {"DOT3", kTokenDot3, 0, kLexSame},
    {"DOT3RGBA", kTokenDot3Rgba, 0, kLexSame}, {"LIGHTMAPMODE", kTokenLightmapMode, 0, kLexSame},
    {"PREVIOUS", kTokenCombinerSource, 0, kLexSame}, {"TEXTURE", kTokenCombinerSource, 1, kLexSame},
    {"CONSTANT", kTokenCombinerSource, 2, kLexSame}, {"PRIMARY", kTokenCombinerSource, 3, kLexSame},
    {"PREVIOUS ALPHA", kTokenCombinerSource, 4, kLexSame},
    {"TEXTURE ALPHA", kTokenCombinerSource, 5, kLexSame},
    {"CONSTANT ALPHA", kTokenCombinerSource, 6, kLexSame},
    {"PRIMARY ALPHA", kTokenCombinerSource, 7, kLexSame}, {"TEXGEN", kTokenTexGen, 0, kLexTexGenMode},
    {"}", Token('}'), 0, kLexInitial},
};

// Group D: fog block.
const LexKeyword kLexFogKeywords[] = {
    {"COLOR", kTokenColor, 0, kLexSame}, {"MODE", kTokenMode, 0, kLexSame},
    {"DENSITY", kTokenDensity, 0, kLexSame}, {"RANGE", kTokenRange, 0, kLexSame},
    {"OFF", kTokenFogModeValue, 0, kLexSame}, {"LINEAR", kTokenFogModeValue, 1, kLexSame},
    {"EXP", kTokenFogModeValue, 2, kLexSame}, {"EXP2", kTokenFogModeValue, 3, kLexSame},
    {"GLOBAL", kTokenFogModeValue, -1, kLexSame}, {"}", Token('}'), 0, kLexInitial},
};

// Group E: stencil block.
const LexKeyword kLexStencilKeywords[] = {
    {"REF", kTokenRef, 0, kLexSame}, {"READMASK", kTokenReadMask, 0, kLexSame},
    {"WRITEMASK", kTokenWriteMask, 0, kLexSame}, {"COMP", kTokenComp, 0, kLexSame},
    {"COMPFRONT", kTokenCompFront, 0, kLexSame}, {"COMPBACK", kTokenCompBack, 0, kLexSame},
    {"PASS", kTokenStencilPass, 0, kLexSame}, {"FAIL", kTokenFail, 0, kLexSame},
    {"ZFAIL", kTokenZFail, 0, kLexSame}, {"PASSFRONT", kTokenPassFront, 0, kLexSame},
    {"FAILFRONT", kTokenFailFront, 0, kLexSame}, {"ZFAILFRONT", kTokenZFailFront, 0, kLexSame},
    {"PASSBACK", kTokenPassBack, 0, kLexSame}, {"FAILBACK", kTokenFailBack, 0, kLexSame},
    {"ZFAILBACK", kTokenZFailBack, 0, kLexSame},
    {"NEVER", kTokenCompareValue, 1, kLexSame}, {"LESS", kTokenCompareValue, 2, kLexSame},
    {"EQUAL", kTokenCompareValue, 3, kLexSame}, {"LEQUAL", kTokenCompareValue, 4, kLexSame},
    {"GREATER", kTokenCompareValue, 5, kLexSame}, {"NOTEQUAL", kTokenCompareValue, 6, kLexSame},
    {"GEQUAL", kTokenCompareValue, 7, kLexSame}, {"ALWAYS", kTokenCompareValue, 8, kLexSame},
    {"KEEP", kTokenStencilOpValue, 0, kLexSame}, {"ZERO", kTokenStencilOpValue, 1, kLexSame},
    {"REPLACE", kTokenStencilOpValue, 2, kLexSame}, {"INCRSAT", kTokenStencilOpValue, 3, kLexSame},
    {"DECRSAT", kTokenStencilOpValue, 4, kLexSame}, {"INVERT", kTokenStencilOpValue, 5, kLexSame},
    {"INCRWRAP", kTokenStencilOpValue, 6, kLexSame}, {"DECRWRAP", kTokenStencilOpValue, 7, kLexSame},
    {"}", Token('}'), 0, kLexInitial},
};

// Group F: colour-material mode.
const LexKeyword kLexColorMaterialKeywords[] = {
    {"EMISSION", kTokenColorMaterialValue, 1, kLexInitial},
    {"AMBIENTANDDIFFUSE", kTokenColorMaterialValue, 2, kLexInitial},
};

// Group G: texture generation modes.
const LexKeyword kLexTexGenKeywords[] = {
    {"SPHEREMAP", kTokenTexGenValue, 0, kLexTextureOptions},
    {"EYELINEAR", kTokenTexGenValue, 0, kLexTextureOptions},
    {"CUBEREFLECT", kTokenTexGenValue, 0, kLexTextureOptions},
    {"CUBENORMAL", kTokenTexGenValue, 0, kLexTextureOptions},
    {"OBJECTLINEAR", kTokenTexGenValue, 0, kLexTextureOptions},
};

// Group H: vertex channel targets.
const LexKeyword kLexChannelKeywords[] = {
    {"VERTEX", kTokenChannelValue, 0, kLexInitial}, {"COLOR", kTokenChannelValue, 1, kLexInitial},
    {"COLOR0", kTokenChannelValue, 1, kLexInitial}, {"NORMAL", kTokenChannelValue, 2, kLexInitial},
    {"TEXCOORD", kTokenChannelValue, 3, kLexInitial},
    {"TEXCOORD0", kTokenChannelValue, 4, kLexInitial}, {"TEXCOORD1", kTokenChannelValue, 5, kLexInitial},
    {"TEXCOORD2", kTokenChannelValue, 6, kLexInitial}, {"TEXCOORD3", kTokenChannelValue, 7, kLexInitial},
    {"TEXCOORD4", kTokenChannelValue, 8, kLexInitial}, {"TEXCOORD5", kTokenChannelValue, 9, kLexInitial},
    {"TEXCOORD6", kTokenChannelValue, 10, kLexInitial}, {"TEXCOORD7", kTokenChannelValue, 11, kLexInitial},
    {"ATTR0", kTokenChannelValue, 12, kLexInitial}, {"ATTR1", kTokenChannelValue, 13, kLexInitial},
    {"ATTR2", kTokenChannelValue, 14, kLexInitial}, {"ATTR3", kTokenChannelValue, 15, kLexInitial},
    {"ATTR4", kTokenChannelValue, 16, kLexInitial}, {"ATTR5", kTokenChannelValue, 17, kLexInitial},
    {"ATTR6", kTokenChannelValue, 18, kLexInitial}, {"ATTR7", kTokenChannelValue, 19, kLexInitial},
    {"ATTR8", kTokenChannelValue, 20, kLexInitial}, {"ATTR9", kTokenChannelValue, 21, kLexInitial},
    {"ATTR10", kTokenChannelValue, 22, kLexInitial}, {"ATTR11", kTokenChannelValue, 23, kLexInitial},
    {"ATTR12", kTokenChannelValue, 24, kLexInitial}, {"ATTR13", kTokenChannelValue, 25, kLexInitial},
    {"ATTR14", kTokenChannelValue, 26, kLexInitial}, {"ATTR15", kTokenChannelValue, 27, kLexInitial},
};

// Group I: compare functions after "ZTEST" or "ALPHATEST".
const LexKeyword kLexCompareKeywords[] = {
    {"NEVER", kTokenCompareValue, 1, kLexInitial}, {"LESS", kTokenCompareValue, 2, kLexInitial},
    {"EQUAL", kTokenCompareValue, 3, kLexInitial}, {"LEQUAL", kTokenCompareValue, 4, kLexInitial},
    {"GREATER", kTokenCompareValue, 5, kLexInitial}, {"NOTEQUAL", kTokenCompareValue, 6, kLexInitial},
    {"GEQUAL", kTokenCompareValue, 7, kLexInitial}, {"ALWAYS", kTokenCompareValue, 8, kLexInitial},
};

// ASCII only and independent of the locale; bytes from 128 up are neither letters nor word
// characters.
bool IsLexLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLexDigit(int c)
{
    return c >= '0' && c <= '9';
}
bool IsLexWordStart(int c)
{
    return IsLexLetter(c) || c == '_' || c == '#';
}
bool IsLexWordChar(int c)
{
    return IsLexWordStart(c) || IsLexDigit(c);
}
int LexUpper(int c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// The best keyword found so far; length 0 with a null keyword means none. It is passed from table
// to table, so a later table can replace the match just by a longer one.
struct LexMatch
{
    size_t length = 0;
    const LexKeyword* keyword = nullptr;
};

// The longest keyword of `table` at `at`; an earlier entry keeps a tie.
void MatchLexKeywords(std::span<const LexKeyword> table, const char* at, size_t available, LexMatch& best)
{
    for (const LexKeyword& keyword : table)
    {
        size_t length = std::strlen(keyword.text);
        // Skipping equal lengths is what lets the earlier entry keep a tie; the second test keeps
        // the comparison within the text. Word ends are not checked: "Only" matches ON with length
        // 2, and Next prefers the word of length 4.
        if (length <= best.length || length > available)
            continue;
        size_t i = 0;
        while (i < length && LexUpper((unsigned char)at[i]) == keyword.text[i])
            ++i;
        if (i == length)
        {
            best.length = length;
            best.keyword = &keyword;
        }
    }
}

// Accepts an optional minus, then digits with an optional point and fraction, or a point followed
// by digits: "12", "5.", "-.5". There is no plus sign and no exponent, so "1e5" gives the number 1
// and the word e5. Returns the length, 0 for no number.
size_t MatchLexNumber(const char* at, size_t available)
{
    size_t i = 0;
    if (i < available && at[i] == '-')
        ++i;
    size_t digits = i;
    while (i < available && IsLexDigit((unsigned char)at[i]))
        ++i;
    if (i > digits)
    {
        if (i < available && at[i] == '.')
        {
            ++i;
            while (i < available && IsLexDigit((unsigned char)at[i]))
                ++i;
        }
        return i;
    }
    if (i < available && at[i] == '.')
    {
        size_t start = ++i;
        while (i < available && IsLexDigit((unsigned char)at[i]))
            ++i;
        if (i > start)
            return i;
    }
    return 0;
}

// Measures a name such as "[_Color]", which gives 8, brackets included. The shortest form is three
// characters, and the first one inside must start a word, so "[0]" is refused.
size_t MatchLexBracketName(const char* at, size_t available)
{
    if (available < 3 || at[0] != '[' || !IsLexWordStart((unsigned char)at[1]))
        return 0;
    for (size_t i = 2; i < available; ++i)
    {
        char c = at[i];
        if (c == ']')
            return i + 1;
        // Blanks, parentheses, commas and points let through attributes with arguments, such as
        // "[Enum(A, B)]". A tab, line break or other character gives 0, and the bracket becomes a
        // token by itself.
        if (!IsLexWordChar((unsigned char)c) && c != ' ' && c != '(' && c != ')' && c != ',' && c != '.')
            return 0;
    }
    return 0;
}

// Ignores case in the text, while name must be in upper case, and returns the length of name
// alone. What follows is not looked at: for "#lines" this still gives 5, and Next then prefers the
// word of length 6.
size_t MatchLexDirective(const char* at, size_t available, const char* name)
{
    size_t length = std::strlen(name);
    if (length > available)
        return 0;
    for (size_t i = 0; i < length; ++i)
        if (LexUpper((unsigned char)at[i]) != name[i])
            return 0;
    return length;
}

size_t MatchLexWord(const char* at, size_t available)
{
    if (available == 0 || !IsLexWordStart((unsigned char)at[0]))
        return 0;
    size_t i = 1;
    while (i < available && IsLexWordChar((unsigned char)at[i]))
        ++i;
    return i;
}

size_t MatchLexMask(const char* at, size_t available)
{
    size_t i = 0;
    // strchr also finds the terminating zero of its list, so a zero byte in the text needs the
    // extra test to end the mask.
    while (i < available && std::strchr("RGBArgba0", at[i]) != nullptr && at[i] != 0)
        ++i;
    return i;
}

// Each channel has its own bit, so repeats and order do not matter: "RGB" gives 8 + 4 + 2 = 14,
// "RGBA" 15 and "0" 0.
int32_t LexMaskValue(const char* at, size_t length)
{
    int32_t mask = 0;
    for (size_t i = 0; i < length; ++i)
    {
        switch (LexUpper((unsigned char)at[i]))
        {
        case 'R': mask |= 8; break;
        case 'G': mask |= 4; break;
        case 'B': mask |= 2; break;
        case 'A': mask |= 1; break;
        default: break;
        }
    }
    return mask;
}
} // namespace

// Reads the number forms that MatchLexNumber accepts, without regard to the locale's decimal
// point, and stops at the first character that does not fit. Text without digits gives 0.
float SimpleStringToFloat(const char* text, size_t length)
{
    size_t i = 0;
    bool negative = false;
    if (i < length && text[i] == '-')
    {
        negative = true;
        ++i;
    }
    double value = 0.0;
    // The sum is kept in double and narrowed at the end. For "-12.5" it goes 1, 12, then 12 + 5 *
    // 0.1 = 12.5, and the sign is applied last.
    for (; i < length && IsLexDigit((unsigned char)text[i]); ++i)
        value = value * 10.0 + (text[i] - '0');
    if (i < length && text[i] == '.')
    {
        double weight = 0.1;
        for (++i; i < length && IsLexDigit((unsigned char)text[i]); ++i, weight *= 0.1)
            value += (text[i] - '0') * weight;
    }
    return float(negative ? -value : value);
}

// Copies the text, so the caller's buffer is free afterwards. The error list is kept as a pointer
// and must live until Finish; null means that errors are dropped.
void Lexer::Start(const char* text, size_t length, ShaderErrorList* errors)
{
    m_Text.assign(text, text + length);
    // Next and ScanColorMaterialMode take the text's length as the size minus these two zeros, so
    // their number must not change alone.
    m_Text.push_back(0);
    m_Text.push_back(0);
    m_Pos = 0;
    m_Line = 1;
    m_State = kLexInitial;
    m_Value = TokenValue();
    m_Errors = errors;
}

// Clears the text, so a later Next returns kTokenEnd, and lets go of the error list; shrink_to_fit
// asks for the memory back, which clear alone would keep.
void Lexer::Finish()
{
    m_Text.clear();
    m_Text.shrink_to_fit();
    m_Pos = 0;
    m_Line = 1;
    m_State = kLexInitial;
    m_Value = TokenValue();
    m_Errors = nullptr;
}

void Lexer::ReportParseError(const char* text)
{
    if (m_Errors != nullptr)
        m_Errors->Add(std::string("Parse error: ") + text, m_Line, false);
}

int Lexer::Peek(size_t offset) const
{
    // Gives 0 both at the end and on a zero byte in the text, so loops that must tell them apart
    // ask AtEnd too. The unsigned cast keeps bytes from 128 up positive.
    return AtEnd(offset) ? 0 : (unsigned char)m_Text[m_Pos + offset];
}

Token Lexer::Next()
{
    // After Finish the text is empty; the test also keeps the size minus 2 below from wrapping
    // around.
    if (m_Text.size() < 2)
        return kTokenEnd;
    // This mode bypasses the rules below, including those for comments and line counting, until
    // one of its two keywords is found.
    if (m_State == kLexColorMaterialMode)
        return ScanColorMaterialMode();

    for (;;)
    {
        if (AtEnd())
            return kTokenEnd;
        const char* at = &m_Text[m_Pos];
        size_t available = m_Text.size() - 2 - m_Pos;

        // The state's own keywords first, then the general ones; longest match, earlier rule on a tie.
        LexMatch best;
        // The state's table runs before the general one so that it wins ties: in kLexBindTarget
        // the word "Color" is channel 1, not the general COLOR token.
        switch (m_State)
        {
        case kLexInitial: break;
        // Both 2D and SETTEXTURE lead to this state, and the closing brace leads back to
        // kLexInitial. That is why the brace is a keyword in this table and in those for fog and
        // stencil.
        case kLexTextureOptions: MatchLexKeywords(kLexStageKeywords, at, available, best); break;
        case kLexFogBlock: MatchLexKeywords(kLexFogKeywords, at, available, best); break;
        case kLexStencilBlock: MatchLexKeywords(kLexStencilKeywords, at, available, best); break;
        case kLexTexGenMode: MatchLexKeywords(kLexTexGenKeywords, at, available, best); break;
        case kLexBindTarget: MatchLexKeywords(kLexChannelKeywords, at, available, best); break;
        case kLexCompareMode: MatchLexKeywords(kLexCompareKeywords, at, available, best); break;
        case kLexColorMaskMode:
        {
            size_t length = MatchLexMask(at, available);
            if (length > 0)
            {
                // Static because best keeps a pointer to it after this block. The mask itself is
                // worked out from the matched text when the token is returned, not taken from the
                // 0 here.
                static const LexKeyword s_MaskKeyword = {"", kTokenMaskValue, 0, kLexInitial};
                best.length = length;
                best.keyword = &s_MaskKeyword;
            }
            break;
        }
        default: break;
        }
        // Inside these blocks general words would be misread: in a stencil block PASS has to give
        // kTokenStencilPass, not kTokenPass.
        bool general = m_State != kLexTextureOptions && m_State != kLexFogBlock && m_State != kLexStencilBlock;
        if (general)
            MatchLexKeywords(kLexGeneralKeywords, at, available, best);
        if (m_State == kLexInitial || m_State == kLexTextureOptions)
            MatchLexKeywords(kLexTextureKeywords, at, available, best);

        enum { kRuleKeyword, kRuleBracket, kRuleNumber, kRuleLine, kRuleMessage, kRuleWord, kRuleOther };
        int rule = best.keyword != nullptr ? kRuleKeyword : kRuleOther;
        size_t length = best.length;
        // Needs a strictly longer match to take over, so on a tie the order of the calls decides:
        // keyword, bracket name, number, #LINE, message, word. "Cull" is a keyword and a word of
        // length 4 and stays the keyword; "Culling" is a word of length 7. "2D" beats the number 2
        // by its length.
        auto consider = [&](size_t candidate, int candidateRule) {
            if (candidate > length)
            {
                length = candidate;
                rule = candidateRule;
            }
        };
        consider(MatchLexBracketName(at, available), kRuleBracket);
        consider(MatchLexNumber(at, available), kRuleNumber);
        // The word rule also matches "#line" with length 5, and loses the tie because it comes
        // later. Without a blank, "#line12" is a word of length 7 and sets no line number.
        consider(MatchLexDirective(at, available, "#LINE"), kRuleLine);
        size_t message = MatchLexDirective(at, available, "#WARNING");
        bool warning = message != 0;
        if (!warning)
            message = MatchLexDirective(at, available, "#ERROR");
        consider(message, kRuleMessage);
        consider(MatchLexWord(at, available), kRuleWord);

        // Strings, blanks, comments and line breaks never compete with the rules above: none of
        // those can start with a quote, blank, slash or line break.
        if (length == 0)
        {
            char c = at[0];
            if (c == '"')
            {
                // There are no escapes: the string ends at the next quote, possibly lines later.
                // Without one, the quote is returned as a character and scanning goes on behind
                // it.
                const char* close = static_cast<const char*>(std::memchr(at + 1, '"', available - 1));
                if (close != nullptr)
                {
                    m_Value.text.assign(at + 1, close);
                    // Line breaks inside the string have to be counted here, as the position jumps
                    // over them.
                    for (char inner : m_Value.text)
                        if (inner == '\n')
                            ++m_Line;
                    m_Pos += size_t(close - at) + 1;
                    return kTokenString;
                }
            }
            else if (c == ' ' || c == '\t')
            {
                while (Peek() == ' ' || Peek() == '\t')
                    ++m_Pos;
                continue;
            }
            else if (c == '/' && Peek(1) == '/')
            {
                while (!AtEnd() && Peek() != '\n' && Peek() != '\r')
                    ++m_Pos;
                continue;
            }
            else if (c == '\r' || c == '\n')
            {
                int second = Peek(1);
                // A pair of different break characters is one line, while "\n\n" takes two rounds
                // and counts two.
                m_Pos += ((c == '\r' && second == '\n') || (c == '\n' && second == '\r')) ? 2 : 1;
                ++m_Line;
                continue;
            }
            else if (c == '/' && Peek(1) == '*')
            {
                m_Pos += 2;
                if (!ScanBlockComment())
                    return kTokenEnd;
                continue;
            }
            // Parentheses, commas, equals signs, opening braces and a lone slash end up here, each
            // as its own character code.
            ++m_Pos;
            return Token((unsigned char)c);
        }

        switch (rule)
        {
        case kRuleKeyword:
        {
            const LexKeyword& keyword = *best.keyword;
            // Set for each keyword, so one without a value leaves 0 and not a remnant of an
            // earlier token.
            m_Value.integer = keyword.token == kTokenMaskValue ? LexMaskValue(at, length) : keyword.value;
            m_Pos += length;
            if (keyword.after != kLexSame)
                m_State = keyword.after;
            return keyword.token;
        }
        case kRuleBracket:
            // Drops both brackets: "[_Color]" has length 8 and leaves the six characters "_Color".
            m_Value.text.assign(at + 1, length - 2);
            m_Pos += length;
            return kTokenBracketName;
        case kRuleNumber:
            m_Value.number = SimpleStringToFloat(at, length);
            m_Pos += length;
            return kTokenNumber;
        case kRuleLine:
            m_Pos += length;
            ScanLineDirective();
            continue;
        case kRuleMessage:
            m_Pos += length;
            if (!ScanMessageDirective(warning))
                return kTokenEnd;
            continue;
        case kRuleWord:
            m_Value.text.assign(at, length);
            m_Pos += length;
            return kTokenIdentifier;
        default:
            ++m_Pos;
            return Token((unsigned char)at[0]);
        }
    }
}

// Runs in place of the normal rules while the state is kLexColorMaterialMode. Both keywords lead
// back to kLexInitial, with value 1 for EMISSION and 2 for AMBIENTANDDIFFUSE; if neither occurs,
// the rest of the text is used up and the result is kTokenEnd.
Token Lexer::ScanColorMaterialMode()
{
    // Only the two modes are tokens here; everything else, line breaks too, is skipped uncounted.
    while (!AtEnd())
    {
        LexMatch best;
        MatchLexKeywords(kLexColorMaterialKeywords, &m_Text[m_Pos], m_Text.size() - 2 - m_Pos, best);
        if (best.keyword != nullptr)
        {
            m_Pos += best.length;
            m_Value.integer = best.keyword->value;
            m_State = best.keyword->after;
            return best.keyword->token;
        }
        ++m_Pos;
    }
    return kTokenEnd;
}

void Lexer::ScanLineDirective()
{
    std::string digits;
    while (!AtEnd())
    {
        int c = Peek();
        ++m_Pos;
        if (c == ' ' || c == '\t')
            continue;
        if (IsLexDigit(c))
        {
            if (digits.size() < 255)
                digits.push_back(char(c));
            continue;
        }
        break;
    }
    int64_t line = 0;
    // The mask keeps 32 bits at each step, so the product stays far inside 64 bits however many
    // digits there are: 4294967297 gives 1. No digits give 0.
    for (char digit : digits)
        line = (line * 10 + (digit - '0')) & 0xFFFFFFFF;
    m_Line = int32_t(uint32_t(line));
}

// Puts the rest of the line into the error list and returns true to go on. The message must be
// non-empty and followed by a line break; otherwise a parse error is reported and false makes Next
// return kTokenEnd.
bool Lexer::ScanMessageDirective(bool warning)
{
    const char* unterminated = warning ? "#warning not terminated" : "#error not terminated";
    while (Peek() == ' ' || Peek() == '\t')
        ++m_Pos;
    if (AtEnd() || Peek() == '\n' || Peek() == '\r' || Peek() == 0)
    {
        ReportParseError(unterminated);
        return false;
    }
    size_t start = m_Pos;
    while (!AtEnd() && Peek() != '\n' && Peek() != '\r')
        ++m_Pos;
    if (AtEnd())
    {
        ReportParseError(unterminated);
        return false;
    }
    std::string text(&m_Text[start], m_Pos - start);
    ++m_Pos;
    if (m_Errors != nullptr)
        m_Errors->Add(text, m_Line, warning);
    return true;
}

bool Lexer::ScanBlockComment()
{
    int depth = 1;
    // Reads one character; a zero byte or the end of the text ends the comment unclosed.
    auto read = [this](int& c) {
        c = Peek();
        if (c == 0)
            return false;
        ++m_Pos;
        return true;
    };
    int c = 0;
    for (;;)
    {
        if (!read(c))
            break;
        if (c == '\n')
            ++m_Line;
        else if (c == '\r')
        {
            ++m_Line;
            // Reading the next character here swallows the line feed of a "\r\n" pair, which would
            // otherwise count as a second line; a second "\r" is a line of its own.
            if (!read(c))
                break;
            if (c == '\r')
                ++m_Line;
        }
        else if (c == '*')
        {
            do
            {
                // A break would leave just this inner loop, hence the goto.
                if (!read(c))
                    goto unclosed;
            } while (c == '*');
            if (c == '/')
            {
                if (--depth == 0)
                    return true;
                if (!read(c))
                    break;
                if (c == '*')
                    ++depth;
            }
        }
        else if (c == '/')
        {
            if (!read(c))
                break;
            if (c == '*')
                ++depth;
        }
    }
// Reached by the breaks and the goto. The error carries the line where the text ran out, not the
// one where the comment began.
unclosed:
    ReportParseError("Block comment not closed (EOF in comment)");
    return false;
}
} // namespace ShaderDef
