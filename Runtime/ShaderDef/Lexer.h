#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ShaderErrorList;

namespace ShaderDef
{
// Token kinds. Single characters are their own byte value; everything else lies above 255.
enum Token : int32_t
{
    kTokenEnd = 0,
    kTokenFirstKeyword = 256,
    // General keywords.
    kTokenProperties = kTokenFirstKeyword,
    kTokenRange, kTokenBindChannels, kTokenTags, kTokenLod, kTokenShader, kTokenSubShader,
    kTokenCategory, kTokenFallback, kTokenDependency, kTokenCustomEditor, kTokenSeparateSpecular,
    kTokenOffset, kTokenName, kTokenZWrite, kTokenAlphaToMask, kTokenCull, kTokenMaterial,
    kTokenAmbient, kTokenDiffuse, kTokenSpecular, kTokenEmission, kTokenShininess, kTokenColor,
    kTokenLighting, kTokenGpuProgramId, kTokenBind, kTokenZTest, kTokenAlphaTest, kTokenFog,
    kTokenStencil, kTokenColorMask, kTokenColorMaterial, kTokenBlend, kTokenBlendOp, kTokenPass,
    kTokenGrabPass, kTokenUsePass, kTokenProgram, kTokenSubProgram,
    // Texture and program keywords.
    kTokenSetTexture, kTokenFloat, kTokenVector, kTokenMatrix, kTokenMatrixHalf, kTokenKeywords,
    kTokenConstBuffer, kTokenBindCB, kTokenSetBuffer, kTokenGpuProgramIndex, kTokenVectorInt,
    kTokenScalarInt, kTokenVectorBool, kTokenScalarBool, kTokenVectorHalf, kTokenScalarHalf,
    kTokenVectorShort, kTokenScalarShort,
    // Texture-stage keywords.
    kTokenConstantColor, kTokenCombine, kTokenOne, kTokenQuad, kTokenDouble, kTokenLerp, kTokenDot3,
    kTokenDot3Rgba, kTokenLightmapMode, kTokenTexGen,
    // Fog and stencil blocks.
    kTokenMode, kTokenDensity, kTokenRef, kTokenReadMask, kTokenWriteMask, kTokenComp,
    kTokenCompFront, kTokenCompBack, kTokenStencilPass, kTokenFail, kTokenZFail, kTokenPassFront,
    kTokenFailFront, kTokenZFailFront, kTokenPassBack, kTokenFailBack, kTokenZFailBack,
    // Switches and value classes (these carry an integer).
    kTokenOnValue, kTokenOffValue, kTokenCullValue, kTokenBlendFactorValue, kTokenBlendOpValue,
    kTokenCompareValue, kTokenStencilOpValue, kTokenMaskValue, kTokenChannelValue,
    kTokenFogModeValue, kTokenCombinerSource, kTokenTextureDimension, kTokenColorMaterialValue,
    kTokenTexGenValue,
    // Tokens with a text or a float.
    kTokenIdentifier, kTokenString, kTokenBracketName, kTokenNumber,
};

// Which keywords the scanner knows; some keywords switch it, so a word can mean different things
// in different blocks.
enum LexerState : int32_t
{
    kLexInitial,
    kLexTextureOptions,
    kLexFogBlock,
    kLexColorMaterialMode,
    kLexStencilBlock,
    kLexTexGenMode,
    kLexBindTarget,
    kLexCompareMode,
    kLexColorMaskMode,
    kLexKeep = -1,
};

struct TokenValue
{
    int32_t integer = 0;
    float number = 0.0f;
    std::string text;
};

// The ShaderDef text scanner: case-blind keywords, longest match and then rule order, a line
// counter, comments and the "#line", "#warning" and "#error" directives. The scanner state
// persists across constructs: a keyword that switched it stays in force until a keyword or "}"
// that leaves it.
class Lexer
{
public:
    void Start(const char* text, size_t length, ShaderErrorList* errors);
    Token Next();
    void Finish();

    int32_t GetLine() const { return m_Line; }
    LexerState GetState() const { return m_State; }
    const TokenValue& GetValue() const { return m_Value; }
    // Adds "Parse error: <text>" as an error at the current line.
    void ReportParseError(const char* text);

private:
    int Peek(size_t offset = 0) const;
    bool AtEnd(size_t offset = 0) const { return m_Pos + offset >= m_Text.size() - 2; }
    Token ScanColorMaterialMode();
    void ScanLineDirective();
    bool ScanMessageDirective(bool warning);
    bool ScanBlockComment();

    std::vector<char> m_Text; // the text plus two zero bytes
    size_t m_Pos = 0;
    int32_t m_Line = 1;
    LexerState m_State = kLexInitial;
    TokenValue m_Value;
    ShaderErrorList* m_Errors = nullptr;
};

// Digits accumulated in double precision with fraction digits weighted 0.1, 0.01 ...; no
// exponent; rounded to float at the end.
float SimpleStringToFloat(const char* text, size_t length);
} // namespace ShaderDef
