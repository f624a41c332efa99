/*
 * Runs short shader texts through the lexer and compares token kinds, values, line numbers and
 * reported errors with tables of expected results. LexAll drives the lexer up to its end token and
 * copies out each token, so the tests work on plain vectors. The last two tests check the float
 * conversion and the ordering of the error list directly, without a lexer.
 */
#include "Runtime/ShaderDef/Lexer.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ShaderDef
{
namespace
{
// A copy of what the lexer held after one token; line is the one reported once that token had been
// read.
struct LexedToken
{
    int32_t token;
    int32_t integer;
    std::string text;
    int32_t line;
};

std::vector<LexedToken> LexAll(const std::string& text, ShaderErrorList* errors = nullptr, ShaderDef::LexerState* finalState = nullptr)
{
    ShaderErrorList localErrors;
    ShaderDef::Lexer lexer;
    lexer.Start(text.data(), text.size(), errors != nullptr ? errors : &localErrors);
    std::vector<LexedToken> tokens;
    // The bound keeps a lexer that stops advancing from hanging the test. In that case the list
    // lacks kTokenEnd, and a comparison with the expected kinds fails.
    for (int guard = 0; guard < 1000; ++guard)
    {
        ShaderDef::Token token = lexer.Next();
        const ShaderDef::TokenValue& value = lexer.GetValue();
        // Numbers are compared as text, so an expected value has to go through std::to_string as
        // well: -1.5 appears as "-1.500000".
        std::string shown = token == ShaderDef::kTokenNumber ? std::to_string(value.number) : value.text;
        // Text is kept for four kinds and blanked for the rest, so expectations for other tokens
        // do not depend on what the value's text holds.
        bool hasText = token == ShaderDef::kTokenIdentifier || token == ShaderDef::kTokenString
            || token == ShaderDef::kTokenBracketName || token == ShaderDef::kTokenNumber;
        tokens.push_back({token, value.integer, hasText ? shown : "", lexer.GetLine()});
        if (token == ShaderDef::kTokenEnd)
            break;
    }
    if (finalState != nullptr)
        *finalState = lexer.GetState();
    lexer.Finish();
    return tokens;
}

std::vector<int32_t> Kinds(const std::vector<LexedToken>& tokens)
{
    std::vector<int32_t> kinds;
    for (const LexedToken& token : tokens)
        kinds.push_back(token.token);
    return kinds;
}

// The longest match wins, so "ShaderX" is one identifier and not the keyword plus a rest; on equal
// length the keyword beats the identifier.
TEST(ShaderDefLexer, SplitsTextIntoTheLongestTokenThenTheEarlierRule)
{
    struct Case
    {
        const char* text;
        std::vector<int32_t> kinds;
    };
    // Points that are easy to break: a minus belongs to the number but a plus does not; "1e5" is
    // the number 1 and the identifier e5; a bracket name may hold a space but not start with one;
    // block comments nest; an unclosed quote becomes a plain character; "previous alpha" is one
    // token with a single space and two tokens with a double one; stray words after ColorMaterial
    // give no token.
    const Case cases[] = {
        {"Shader", {kTokenShader, kTokenEnd}},
        {"SHADER shader", {kTokenShader, kTokenShader, kTokenEnd}},
        {"ShaderX", {kTokenIdentifier, kTokenEnd}},
        {"PASS2", {kTokenIdentifier, kTokenEnd}},
        {"#LINE5", {kTokenIdentifier, kTokenEnd}},
        {"-1.5", {kTokenNumber, kTokenEnd}},
        {"+1", {'+', kTokenNumber, kTokenEnd}},
        {"1.5f", {kTokenNumber, kTokenIdentifier, kTokenEnd}},
        {".5 -.5", {kTokenNumber, kTokenNumber, kTokenEnd}},
        {"1e5", {kTokenNumber, kTokenIdentifier, kTokenEnd}},
        {"[_Main Tex]", {kTokenBracketName, kTokenEnd}},
        {"[ a]", {'[', kTokenIdentifier, ']', kTokenEnd}},
        {"[]", {'[', ']', kTokenEnd}},
        {"\"a\nb\" x", {kTokenString, kTokenIdentifier, kTokenEnd}},
        {"\"open", {'"', kTokenIdentifier, kTokenEnd}},
        {"// comment\nPass", {kTokenPass, kTokenEnd}},
        {"/* a /* b */ c */ Pass", {kTokenPass, kTokenEnd}},
        {"/* a */*/", {'*', '/', kTokenEnd}},
        {"{ } , = ( ) * + - @", {'{', '}', ',', '=', '(', ')', '*', '+', '-', '@', kTokenEnd}},
        // The state a keyword selects decides what the next words mean.
        {"SetTexture [_A] { combine previous alpha }", {kTokenSetTexture, kTokenBracketName, '{', kTokenCombine, kTokenCombinerSource, '}', kTokenEnd}},
        {"SetTexture [_A] { combine previous  alpha }", {kTokenSetTexture, kTokenBracketName, '{', kTokenCombine, kTokenCombinerSource, kTokenIdentifier, '}', kTokenEnd}},
        {"Bind \"color\" Color", {kTokenBind, kTokenString, kTokenChannelValue, kTokenEnd}},
        {"Stencil { Pass Replace } Pass", {kTokenStencil, '{', kTokenStencilPass, kTokenStencilOpValue, '}', kTokenPass, kTokenEnd}},
        {"ColorMaterial x\ny Emission Pass", {kTokenColorMaterial, kTokenColorMaterialValue, kTokenPass, kTokenEnd}},
        {"Fog { Mode Exp2 Color (1,1,1,1) }", {kTokenFog, '{', kTokenMode, kTokenFogModeValue, kTokenColor, '(', kTokenNumber, ',', kTokenNumber, ',', kTokenNumber, ',', kTokenNumber, ')', '}', kTokenEnd}},
        // A texture property without its option braces leaves the texture-options state on.
        {"2D Range Color }Range", {kTokenTextureDimension, kTokenIdentifier, kTokenIdentifier, '}', kTokenRange, kTokenEnd}},
        {"ZTest [_ZTest] Cull Less", {kTokenZTest, kTokenBracketName, kTokenCull, kTokenCompareValue, kTokenEnd}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kinds(LexAll(c.text)), c.kinds) << c.text;
}

// The index selects the token under test, counted from 0: in Bind "x" TEXCOORD7 the keyword is 0,
// the string 1 and the channel 2.
TEST(ShaderDefLexer, GivesTheValuesOfValueTokens)
{
    struct Case
    {
        const char* text;
        size_t index;
        int32_t token;
        int32_t integer;
        std::string value;
    };
    // Mask values are sums of bits: alpha is 1 and RGB is 14, so rgba gives 15 whatever its case.
    // The channel attr15 gives 27, the highest target that ReadSubProgramRecord accepts.
    const Case cases[] = {
        {"ColorMask RGB", 1, kTokenMaskValue, 14, ""},
        {"ColorMask 0", 1, kTokenMaskValue, 0, ""},
        {"ColorMask A", 1, kTokenMaskValue, 1, ""},
        {"ColorMask rgba", 1, kTokenMaskValue, 15, ""},
        {"Blend SrcAlpha", 1, kTokenBlendFactorValue, 5, ""},
        {"Blend OneMinusConstantColor", 1, kTokenBlendFactorValue, 0, ""},
        {"BlendOp HSLLuminosity", 1, kTokenBlendOpValue, 35, ""},
        {"Cull Front", 1, kTokenCullValue, 1, ""},
        {"ZTest GEqual", 1, kTokenCompareValue, 7, ""},
        {"Bind \"x\" TEXCOORD7", 2, kTokenChannelValue, 11, ""},
        {"Bind \"x\" attr15", 2, kTokenChannelValue, 27, ""},
        {"Cube", 0, kTokenTextureDimension, 4, ""},
        {"Fog { Mode Global", 3, kTokenFogModeValue, -1, ""},
        {"Stencil { Fail DecrWrap", 3, kTokenStencilOpValue, 7, ""},
        {"SetTexture [_A] { combine constant alpha", 4, kTokenCombinerSource, 6, ""},
        {"-1.5", 0, kTokenNumber, 0, std::to_string(-1.5f)},
        {"[_Main Tex]", 0, kTokenBracketName, 0, "_Main Tex"},
        {"\"a b\"", 0, kTokenString, 0, "a b"},
    };
    for (const Case& c : cases)
    {
        std::vector<LexedToken> tokens = LexAll(c.text);
        // Stops the test before the indexing below could run past a stream that came out too
        // short.
        ASSERT_GT(tokens.size(), c.index) << c.text;
        EXPECT_EQ(tokens[c.index].token, c.token) << c.text;
        EXPECT_EQ(tokens[c.index].integer, c.integer) << c.text;
        EXPECT_EQ(tokens[c.index].text, c.value) << c.text;
    }
}

TEST(ShaderDefLexer, CountsLinesThroughBreaksStringsCommentsAndDirectives)
{
    struct Case
    {
        const char* text;
        int32_t line; // of the identifier "x"
    };
    const Case cases[] = {
        {"\n\nx", 3},
        {"\r\n\r\nx", 3},
        {"\n\r\n\rx", 3},
        {"\r\rx", 3},
        {"\"a\nb\"\nx", 3},
        {"/* \n \r\n \r\r */ x", 5},
        {"#line 40\nx", 40},
        {"#line 40\r\nx", 41},
        {"#line\nx", 0},
        {"#line 1 2\nx", 12},
        {"#warning text\nx", 1},
        {"#warning text\r\nx", 2},
    };
    for (const Case& c : cases)
    {
        std::vector<LexedToken> tokens = LexAll(c.text);
        ASSERT_GE(tokens.size(), 2u) << c.text;
        // The end token comes last, so x is the one before it; the size check above keeps the
        // subtraction from wrapping.
        const LexedToken& x = tokens[tokens.size() - 2];
        ASSERT_EQ(x.text, "x") << c.text;
        EXPECT_EQ(x.line, c.line) << c.text;
    }
}

TEST(ShaderDefLexer, DirectivesAndOpenCommentsReportAtTheirLine)
{
    struct Case
    {
        const char* text;
        std::string message;
        int32_t line;
        bool warning;
    };
    const Case cases[] = {
        {"\n#warning  careful here\nx", "careful here", 2, true},
        {"#error broken\nx", "broken", 1, false},
        {"x\n#warning\n", "Parse error: #warning not terminated", 2, false},
        {"#error unterminated", "Parse error: #error not terminated", 1, false},
        {"x /* open\n", "Parse error: Block comment not closed (EOF in comment)", 2, false},
        {"/* a **", "Parse error: Block comment not closed (EOF in comment)", 1, false},
    };
    for (const Case& c : cases)
    {
        ShaderErrorList errors;
        LexAll(c.text, &errors);
        // Exactly one record is expected, so an extra follow-up error fails the case too.
        ASSERT_EQ(errors.Size(), 1u) << c.text;
        const ShaderErrorRecord& record = *errors.GetRecords().begin();
        EXPECT_EQ(record.message, c.message) << c.text;
        EXPECT_EQ(record.line, c.line) << c.text;
        EXPECT_EQ(record.warning, c.warning) << c.text;
    }
}

TEST(ShaderDefLexer, UnterminatedConstructsEndTheTokenStream)
{
    // The word Shader inside the open comment must not come out as a token, and neither must the
    // message of an unfinished directive.
    for (const char* text : {"Pass /* open Shader", "Pass #error", "Pass #warning x"})
        EXPECT_EQ(Kinds(LexAll(text)), (std::vector<int32_t>{kTokenPass, kTokenEnd})) << text;
}

TEST(ShaderDefLexer, NumbersAccumulateDigitsWithoutAnExponent)
{
    EXPECT_FLOAT_EQ(SimpleStringToFloat("12.25", 5), 12.25f);
    EXPECT_FLOAT_EQ(SimpleStringToFloat("-0.5", 4), -0.5f);
    // A trailing point without digits adds nothing to the value.
    EXPECT_FLOAT_EQ(SimpleStringToFloat("7.", 2), 7.0f);
}

TEST(ShaderErrorList, OrdersErrorsFirstAndDropsDuplicates)
{
    ShaderErrorList errors;
    errors.Add("w", 1, true);
    EXPECT_FALSE(errors.HasErrors());
    errors.Add("e", 5, false);
    errors.Add("e", 5, false);
    errors.Add("d", 2, false);
    // Four additions leave three records, because the second "e" matches the first in text, line
    // and kind.
    ASSERT_EQ(errors.Size(), 3u);
    EXPECT_TRUE(errors.HasErrors());
    std::vector<std::string> order;
    for (const ShaderErrorRecord& record : errors.GetRecords())
        order.push_back(record.message);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "e", "w"}));
    errors.ClearNonKept();
    EXPECT_TRUE(errors.Empty());
}
} // namespace
} // namespace ShaderDef
