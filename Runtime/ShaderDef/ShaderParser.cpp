/*
 * Reads shader text into a ParserShader by recursive descent with one token of look-ahead.
 * ParseShaderText starts the shared lexer and runs ShaderTextParser, whose methods leave m_Token
 * on the first token they don't own. Render state sits on a stack: a category, subshader or pass
 * copies the enclosing entry, its commands edit the copy, and closing the block drops it. Syntax
 * errors unwind by exception and yield no shader, while other messages are recorded and parsing
 * carries on. The functions at the end judge platform names and channel bindings and keep the
 * current shader name.
 */
#include "Runtime/ShaderDef/ShaderParser.h"

#include "Runtime/CoreServices/Math/FloatUtilities.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/ShaderDef/Lexer.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace ShaderDef
{
namespace
{
// Set as soon as the parse has read the name and left in place afterwards, so the build step can
// name the shader in its messages. The next parse empties it first.
std::string s_CurrentShaderName;
// One lexer serves every call of ParseShaderText, which restarts it, so parses must not overlap or
// nest.
Lexer s_ParseLexer;

// Ends the parse: a syntax error or an exhausted stack, already reported.
struct ParseAbort
{
};

// Changes just the ASCII letters a to z, whatever the locale. Bytes of multi-byte UTF-8 characters
// lie outside that range and pass through.
std::string ParserUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// The base type a value-parameter keyword declares.
int32_t ParserBaseType(int32_t token)
{
    // kTokenFloat and kTokenVector have no case of their own and end in the default.
    switch (token)
    {
    case kTokenScalarInt: case kTokenVectorInt: return kParamInt;
    case kTokenScalarBool: case kTokenVectorBool: return kParamBool;
    case kTokenScalarHalf: case kTokenVectorHalf: return kParamHalf;
    case kTokenScalarShort: case kTokenVectorShort: return kParamShort;
    default: return kParamFloat;
    }
}

int32_t ParserPropertyId(const std::string& name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name.c_str());
    return id;
}

// One parse of one text. The lexer, error list and target shader are held by reference and must
// outlive the parser. m_Token is the look-ahead, already read from the lexer but not yet consumed,
// and m_Value belongs to it.
class ShaderTextParser
{
public:
    ShaderTextParser(Lexer& lexer, int32_t renderer, ShaderErrorList& errors, ParserShader& shader)
        : m_Lexer(lexer), m_Renderer(renderer), m_Errors(errors), m_Shader(shader)
    {
    }

    void ParseShader();

private:
    // Token handling.
    void Advance()
    {
        // Token and value are replaced together, so a value has to be taken before advancing. The
        // Expect helpers do this in the right order.
        m_Token = m_Lexer.Next();
        m_Value = m_Lexer.GetValue();
    }
    // Doesn't return, which is why the callers' default cases and failed checks have no break or
    // return after it.
    [[noreturn]] void SyntaxError()
    {
        m_Lexer.ReportParseError("syntax error");
        throw ParseAbort();
    }
    void Expect(int32_t token)
    {
        if (m_Token != token)
            SyntaxError();
        Advance();
    }
    bool Accept(int32_t token)
    {
        if (m_Token != token)
            return false;
        Advance();
        return true;
    }
    std::string ExpectText(int32_t token)
    {
        if (m_Token != token)
            SyntaxError();
        std::string text = std::move(m_Value.text);
        Advance();
        return text;
    }
    float ExpectNumber()
    {
        if (m_Token != kTokenNumber)
            SyntaxError();
        float number = m_Value.number;
        Advance();
        return number;
    }
    int32_t ExpectInteger(int32_t token)
    {
        if (m_Token != token)
            SyntaxError();
        int32_t value = m_Value.integer;
        Advance();
        return value;
    }
    // Nesting the parse stack has to hold; deeper than the stack may grow ends the parse.
    void Grow(size_t entries)
    {
        // The depth is a count kept beside the real call stack. It is 6 for the shader plus 5 for
        // each open category, so three nested categories stand at 6 + 15 = 21.
        m_StackDepth += entries;
        if (m_StackDepth > kParserStackMaximum)
        {
            m_Lexer.ReportParseError("memory exhausted");
            throw ParseAbort();
        }
    }

    ParserState& Current() { return m_States.back(); }
    // Appending a copy of the vector's own last element is allowed even when it reallocates.
    // References obtained from Current() before the push may dangle afterwards, so take them
    // again.
    void PushState() { m_States.push_back(m_States.back()); }
    void PopState() { m_States.pop_back(); }
    void Warn(const std::string& message) { m_Errors.Add(message, m_Lexer.GetLine(), true); }
    void Error(const std::string& message) { m_Errors.Add(message, m_Lexer.GetLine(), false); }

    // Values.
    FloatValue ParseFloatArg();
    FloatValue ParseSwitch();
    bool ParseOnOff();
    VectorValue ParseColorArg();
    std::array<float, 4> ParseVectorConst();
    FloatValue ParseValueOrProperty(int32_t valueToken);

    // Shader structure.
    void ParseProperties();
    void ParseProperty();
    bool IsShaderItemStart() const;
    void ParseShaderItem();
    void ParseCategory();
    void ParseSubShader();
    bool IsPassItemStart() const;
    std::unique_ptr<ParserBasePass> ParsePassItem();
    std::unique_ptr<ParserBasePass> ParsePass();
    std::unique_ptr<ParserBasePass> ParseGrabPass();
    TagMap ParseTagList();
    void MergeTags(TagMap& into, const TagMap& tags);

    // Commands.
    bool IsCommandStart() const;
    int ParseCommands();
    void ParseCommand();
    void ParseBindChannels();
    void ParseMaterial();
    void ParseFog();
    void ParseStencil();
    void ParseSetTexture();
    uint32_t ParseCombiner();
    int32_t ParseCombinerSource();
    void ParseProgram();
    void ParseSubProgram(ParserProgram* program);
    void ParseSubProgramItem(ParserSubProgram* subProgram);

    Lexer& m_Lexer;
    int32_t m_Renderer;
    ShaderErrorList& m_Errors;
    ParserShader& m_Shader;
    int32_t m_Token = kTokenEnd;
    TokenValue m_Value;
    size_t m_StackDepth = 0;
    std::vector<ParserState> m_States;
    // Slots and stages are scratch space for the pass being read: commands fill them and ParsePass
    // moves them out. They sit outside the state stack, so opening or closing a block neither
    // saves nor restores them.
    ParserProgramSlots m_Slots;
    std::vector<ParserTextureStage> m_Stages;
};

void ShaderTextParser::ParseShader()
{
    // The bottom entry must exist before the first PushState copies it, and Advance must load the
    // first token before Expect looks at it.
    m_States.push_back(InitDefaultParserState());
    Advance();
    // The start state, "SHADER", its name, "{", the properties and the item list.
    Grow(6);
    Expect(kTokenShader);
    m_Shader.name = ExpectText(kTokenString);
    s_CurrentShaderName = m_Shader.name;
    Expect('{');
    if (m_Token == kTokenProperties)
        ParseProperties();
    while (IsShaderItemStart())
        ParseShaderItem();
    Expect('}');
    // Text after the closing brace ends the parse with an error, so one text holds exactly one
    // shader.
    if (m_Token != kTokenEnd)
        SyntaxError();
}

// A number becomes a constant, a bracketed name a reference: 2.5 gives Constant(2.5), and [_Bias]
// gives value 0 with the id of _Bias. Another token fails inside ExpectText.
FloatValue ShaderTextParser::ParseFloatArg()
{
    if (m_Token == kTokenNumber)
        return FloatValue::Constant(ExpectNumber());
    return FloatValue{0.0f, ParserPropertyId(ExpectText(kTokenBracketName))};
}

FloatValue ShaderTextParser::ParseSwitch()
{
    if (Accept(kTokenOnValue))
        return FloatValue::Constant(1);
    if (Accept(kTokenOffValue))
        return FloatValue::Constant(0);
    return FloatValue{0.0f, ParserPropertyId(ExpectText(kTokenBracketName))};
}

// For settings stored as a plain flag, which can't hold a property reference; ParseSwitch is the
// form that also accepts a bracketed name.
bool ShaderTextParser::ParseOnOff()
{
    if (Accept(kTokenOnValue))
        return true;
    Expect(kTokenOffValue);
    return false;
}

// valueToken selects the family of words that is legal at this place. A compare word where a blend
// factor is due fails in ExpectInteger instead of being stored as a number of the wrong kind.
FloatValue ShaderTextParser::ParseValueOrProperty(int32_t valueToken)
{
    if (m_Token == kTokenBracketName)
        return FloatValue{0.0f, ParserPropertyId(ExpectText(kTokenBracketName))};
    return FloatValue::Constant(float(ExpectInteger(valueToken)));
}

// Takes either one property for the whole vector or a bracketed list whose components are numbers
// or properties of their own. The fourth may be left out: (1, 0, [_B]) gets a constant 1 there.
VectorValue ShaderTextParser::ParseColorArg()
{
    VectorValue vector;
    if (m_Token == kTokenBracketName)
    {
        vector.name = ExpectText(kTokenBracketName);
        vector.id = ParserPropertyId(vector.name);
        return vector;
    }
    Expect('(');
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            Expect(',');
        vector.components[i] = ParseFloatArg();
    }
    vector.components[3] = Accept(',') ? ParseFloatArg() : FloatValue::Constant(1);
    Expect(')');
    return vector;
}

// Plain numbers only, unlike ParseColorArg, as these are the defaults of properties. (0.5, 0.5,
// 0.5) gives 0.5, 0.5, 0.5, 1.
std::array<float, 4> ShaderTextParser::ParseVectorConst()
{
    std::array<float, 4> values = {0, 0, 0, 1};
    Expect('(');
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            Expect(',');
        values[i] = ExpectNumber();
    }
    if (Accept(','))
        values[3] = ExpectNumber();
    Expect(')');
    return values;
}

void ShaderTextParser::ParseProperties()
{
    Expect(kTokenProperties);
    Expect('{');
    while (m_Token == kTokenBracketName || m_Token == kTokenIdentifier)
        ParseProperty();
    Expect('}');
}

void ShaderTextParser::ParseProperty()
{
    // The position in this table is the bit number: "HDR" at index 4 sets 1 << 4 = 16. Reordering
    // or inserting entries changes the stored flags, so the table must stay in step with the flag
    // constants of ParserProperty.
    static const char* const kAttributeFlags[] = {"HideInInspector", "PerRendererData", "NoScaleOffset", "Normal", "HDR", "Gamma"};
    ParserProperty property;
    while (m_Token == kTokenBracketName)
    {
        std::string attribute = ExpectText(kTokenBracketName);
        bool known = false;
        for (size_t i = 0; i < std::size(kAttributeFlags) && !known; ++i)
        {
            if (StrICmp(attribute.c_str(), kAttributeFlags[i]) == 0)
            {
                property.flags |= 1u << i;
                known = true;
            }
        }
        // A second spelling for the gamma flag. It is tested apart because an entry in the table
        // would claim a bit of its own.
        if (!known && StrICmp(attribute.c_str(), "sRGB") == 0)
        {
            property.flags |= ParserProperty::kGamma;
            known = true;
        }
        // Unknown attributes are no error; their text is kept in source order.
        if (!known)
            property.attributes.push_back(std::move(attribute));
    }
    property.name = ExpectText(kTokenIdentifier);
    Expect('(');
    property.description = ExpectText(kTokenString);
    Expect(',');
    // Saved because Advance replaces m_Token, while the shared case below still needs to know
    // which keyword it was.
    int32_t typeToken = m_Token;
    switch (typeToken)
    {
    case kTokenColor:
    case kTokenFloat:
    case kTokenVector:
        Advance();
        Expect(')');
        Expect('=');
        // The form of the default decides the type for Float: "= 3" makes a float property, "= (1,
        // 2, 3)" a vector property holding 1, 2, 3, 1. Color and Vector need the bracketed form,
        // and a bare number there is a syntax error.
        if (typeToken == kTokenFloat && m_Token == kTokenNumber)
        {
            property.type = ParserProperty::kFloat;
            property.defaultValue[0] = ExpectNumber();
        }
        else
        {
            property.type = typeToken == kTokenColor ? ParserProperty::kColor : ParserProperty::kVector;
            property.defaultValue = ParseVectorConst();
        }
        break;
    case kTokenRange:
        // "Range(0, 2)) = 0.5" is stored as 0.5, 0, 2: the default goes first, where the builder
        // reads it for floats too, followed by the limits. The first closing bracket ends the
        // range, the second the property's own list.
        Advance();
        Expect('(');
        property.defaultValue[1] = ExpectNumber();
        Expect(',');
        property.defaultValue[2] = ExpectNumber();
        Expect(')');
        Expect(')');
        Expect('=');
        property.type = ParserProperty::kRange;
        property.defaultValue[0] = ExpectNumber();
        break;
    case kTokenTextureDimension:
        property.type = ParserProperty::kTexture;
        property.defaultTextureDimension = ExpectInteger(kTokenTextureDimension);
        Expect(')');
        Expect('=');
        property.defaultTextureName = ExpectText(kTokenString);
        if (Accept('{'))
        {
            // Old fixed-function settings are read and thrown away: none of them reaches the
            // property, yet they must be consumed for the text to parse. The first token that is
            // not such a setting ends the loop and has to be the closing brace.
            for (;;)
            {
                if (Accept(kTokenTextureDimension) || Accept(kTokenLightmapMode))
                    continue;
                if (Accept(kTokenTexGen))
                {
                    Expect(kTokenTexGenValue);
                    Warn("Fixed function TexGen used; it doesn't do anything now");
                    continue;
                }
                if (Accept(kTokenMatrix))
                {
                    std::string matrix = ExpectText(kTokenBracketName);
                    Warn("Fixed function texture matrix '" + matrix + "' used; they don't do anything now");
                    continue;
                }
                break;
            }
            Expect('}');
        }
        break;
    default:
        SyntaxError();
    }
    m_Shader.properties.push_back(std::move(property));
}

bool ShaderTextParser::IsShaderItemStart() const
{
    return m_Token == kTokenCategory || m_Token == kTokenSubShader || m_Token == kTokenFallback
        || m_Token == kTokenDependency || m_Token == kTokenCustomEditor;
}

void ShaderTextParser::ParseShaderItem()
{
    switch (m_Token)
    {
    case kTokenCategory: ParseCategory(); break;
    case kTokenSubShader: ParseSubShader(); break;
    case kTokenFallback:
        Advance();
        if (Accept(kTokenOffValue))
        {
            m_Shader.fallbackOff = true;
            break;
        }
        m_Shader.fallbackName = ExpectText(kTokenString);
        // The number after the comma is read and dropped.
        if (Accept(','))
            ExpectNumber();
        break;
    case kTokenDependency:
    {
        Advance();
        std::string dependency = ExpectText(kTokenString);
        Expect('=');
        m_Shader.dependencies.emplace_back(std::move(dependency), ExpectText(kTokenString));
        break;
    }
    case kTokenCustomEditor:
        Advance();
        m_Shader.customEditorName = ExpectText(kTokenString);
        break;
    default: SyntaxError();
    }
}

// Commands must come before the items: once an item has been read, a further command meets the
// check for the closing brace and ends the parse. Settings made here are the starting values of
// the subshaders and categories inside, and PopState hides them from what follows.
void ShaderTextParser::ParseCategory()
{
    // "CATEGORY", "{", the block's action, its commands and its items.
    Grow(5);
    Expect(kTokenCategory);
    Expect('{');
    PushState();
    ParseCommands();
    while (IsShaderItemStart())
        ParseShaderItem();
    Expect('}');
    PopState();
    // Gives back what Grow took, so categories side by side don't add up. An aborted parse skips
    // this, but then the parser is finished anyway.
    m_StackDepth -= 5;
}

bool ShaderTextParser::IsPassItemStart() const
{
    return m_Token == kTokenPass || m_Token == kTokenGrabPass || m_Token == kTokenUsePass;
}

void ShaderTextParser::ParseSubShader()
{
    Expect(kTokenSubShader);
    Expect('{');
    PushState();
    ParserSubShader subShader;
    // The body is a run of commands followed by a pass, repeated. Commands between two passes
    // affect the later pass and not those already read. Closing needs at least one pass and no
    // command since the last one, so "Cull Off" right before the closing brace is a syntax error.
    for (;;)
    {
        int commands = ParseCommands();
        if (IsPassItemStart())
            subShader.passes.push_back(ParsePassItem());
        else if (commands == 0 && !subShader.passes.empty() && m_Token == '}')
            break;
        else
            SyntaxError();
    }
    Advance();
    // Must be read before PopState, since they live in this block's copy of the state. They
    // include what an enclosing category set as well as commands placed between the passes.
    subShader.tags = Current().tags;
    subShader.lod = Current().lod;
    PopState();
    m_Shader.subShaders.push_back(std::move(subShader));
}

std::unique_ptr<ParserBasePass> ShaderTextParser::ParsePassItem()
{
    if (m_Token == kTokenPass)
        return ParsePass();
    if (m_Token == kTokenGrabPass)
        return ParseGrabPass();
    Expect(kTokenUsePass);
    auto usePass = std::make_unique<ParserUsePass>();
    usePass->passName = ExpectText(kTokenString);
    return usePass;
}

std::unique_ptr<ParserBasePass> ShaderTextParser::ParsePass()
{
    Expect(kTokenPass);
    Expect('{');
    PushState();
    // Program blocks are also accepted among the commands of a category or subshader, where they
    // land in these same slots. The reset keeps them out of this pass.
    for (auto& slot : m_Slots)
        slot.reset();
    m_Stages.clear();
    ParseCommands();
    // Texture stages come after the commands; a command that follows a stage fails at the closing
    // brace.
    while (m_Token == kTokenSetTexture)
        ParseSetTexture();
    Expect('}');
    auto pass = std::make_unique<ParserPass>();
    pass->state = Current();
    pass->textureStages = std::move(m_Stages);
    // A moved-from vector is valid but its content is unspecified, so it is emptied before its
    // next use.
    m_Stages.clear();
    for (int i = 0; i < kProgramSlotCount; ++i)
        pass->programs[i] = std::move(m_Slots[i]);
    PopState();
    return pass;
}

// Doesn't touch the state stack, so its tags are just its own, without those of the enclosing
// block. A string after the name keyword is the pass name; a string standing alone is the texture
// name.
std::unique_ptr<ParserBasePass> ShaderTextParser::ParseGrabPass()
{
    Expect(kTokenGrabPass);
    Expect('{');
    auto grab = std::make_unique<ParserGrabPass>();
    for (;;)
    {
        if (m_Token == kTokenTags)
        {
            Advance();
            MergeTags(grab->tags, ParseTagList());
        }
        else if (Accept(kTokenName))
            grab->name = ParserUpper(ExpectText(kTokenString));
        else if (m_Token == kTokenString)
            grab->textureName = ExpectText(kTokenString);
        else
            break;
    }
    Expect('}');
    return grab;
}

TagMap ShaderTextParser::ParseTagList()
{
    TagMap tags;
    Expect('{');
    while (m_Token == kTokenIdentifier || m_Token == kTokenString)
    {
        // The value must be the same kind of token as its key, so a quoted key with a bare value
        // is a syntax error. A key repeated within one list takes its last value, whereas
        // MergeTags keeps the first across lists.
        int32_t kind = m_Token;
        std::string key = ExpectText(kind);
        Expect('=');
        std::string value = ExpectText(kind);
        tags[GetShaderTagID(key.c_str())] = GetShaderTagID(value.c_str());
    }
    Expect('}');
    return tags;
}

void ShaderTextParser::MergeTags(TagMap& into, const TagMap& tags)
{
    // A tag the block already holds keeps its first value.
    for (const auto& [tag, value] : tags)
        into.emplace(tag, value);
}

// Must list the same tokens as the cases in ParseCommand. One missing here makes ParseCommands
// stop in front of it, so its case is not reached; one missing there becomes a syntax error.
bool ShaderTextParser::IsCommandStart() const
{
    switch (m_Token)
    {
    case kTokenLod: case kTokenName: case kTokenTags: case kTokenBindChannels: case kTokenMaterial:
    case kTokenFog: case kTokenColor: case kTokenLighting: case kTokenSeparateSpecular:
    case kTokenColorMaterial: case kTokenAlphaToMask: case kTokenZTest: case kTokenZWrite:
    case kTokenColorMask: case kTokenAlphaTest: case kTokenCull: case kTokenBlend: case kTokenBlendOp:
    case kTokenStencil: case kTokenOffset: case kTokenGpuProgramId: case kTokenProgram:
        return true;
    default:
        return false;
    }
}

// The count lets ParseSubShader tell whether commands stand between the last pass and the closing
// brace.
int ShaderTextParser::ParseCommands()
{
    int count = 0;
    for (; IsCommandStart(); ++count)
        ParseCommand();
    return count;
}

void ShaderTextParser::ParseCommand()
{
    // This reference stays valid for the whole command because none of the methods called below
    // pushes or pops m_States.
    ParserState& state = Current();
    int32_t command = m_Token;
    Advance();
    switch (command)
    {
    case kTokenLod: state.lod = TruncateToInt32(ExpectNumber()); break;
    case kTokenName: state.name = ParserUpper(ExpectText(kTokenString)); break;
    // The block starts with a copy of the outer block's tags, so a key set there counts as already
    // held and keeps its outer value.
    case kTokenTags: MergeTags(state.tags, ParseTagList()); break;
    case kTokenBindChannels: ParseBindChannels(); break;
    case kTokenMaterial: ParseMaterial(); break;
    case kTokenFog: ParseFog(); break;
    case kTokenColor: state.color = ParseColorArg(); break;
    case kTokenLighting: state.lighting = ParseOnOff() ? 1 : 0; break;
    case kTokenSeparateSpecular: state.separateSpecular = ParseOnOff() ? 1 : 0; break;
    case kTokenColorMaterial: state.colorMaterial = ExpectInteger(kTokenColorMaterialValue); break;
    case kTokenAlphaToMask: state.alphaToMask = ParseSwitch(); break;
    case kTokenZTest:
        // On and Off are short for the codes 4 and 0; otherwise a compare word or a property is
        // expected. The alpha test uses the same two codes.
        if (Accept(kTokenOnValue))
            state.zTest = FloatValue::Constant(4);
        else if (Accept(kTokenOffValue))
            state.zTest = FloatValue::Constant(0);
        else
            state.zTest = ParseValueOrProperty(kTokenCompareValue);
        break;
    case kTokenZWrite: state.zWrite = ParseSwitch(); break;
    case kTokenColorMask:
        state.colorMask = Accept(kTokenOffValue) ? FloatValue::Constant(0) : ParseValueOrProperty(kTokenMaskValue);
        break;
    case kTokenAlphaTest:
        // Off takes no reference value, so it leaves before ParseFloatArg and alphaTestRef keeps
        // what it had.
        if (Accept(kTokenOffValue))
        {
            state.alphaTestCompare = 0;
            break;
        }
        if (Accept(kTokenOnValue))
            state.alphaTestCompare = 4;
        else
            state.alphaTestCompare = TruncateToInt32(ParseValueOrProperty(kTokenCompareValue).val);
        state.alphaTestRef = ParseFloatArg();
        break;
    case kTokenCull:
        state.cull = Accept(kTokenOffValue) ? FloatValue::Constant(0) : ParseValueOrProperty(kTokenCullValue);
        break;
    case kTokenBlend:
        // Off is stored as the factors 1 and 0, which keep the source and drop the destination,
        // rather than as a flag of its own.
        if (Accept(kTokenOffValue))
        {
            state.srcBlend = state.srcBlendAlpha = FloatValue::Constant(1);
            state.destBlend = state.destBlendAlpha = FloatValue::Constant(0);
            break;
        }
        state.srcBlend = ParseValueOrProperty(kTokenBlendFactorValue);
        state.destBlend = ParseValueOrProperty(kTokenBlendFactorValue);
        if (Accept(','))
        {
            state.srcBlendAlpha = ParseValueOrProperty(kTokenBlendFactorValue);
            state.destBlendAlpha = ParseValueOrProperty(kTokenBlendFactorValue);
        }
        else
        {
            // Alpha follows color when it has no pair of its own. Without this, an alpha pair
            // inherited from an outer block would survive beside the new color factors.
            state.srcBlendAlpha = state.srcBlend;
            state.destBlendAlpha = state.destBlend;
        }
        break;
    case kTokenBlendOp:
        state.blendOp = ParseValueOrProperty(kTokenBlendOpValue);
        state.blendOpAlpha = Accept(',') ? ParseValueOrProperty(kTokenBlendOpValue) : state.blendOp;
        break;
    case kTokenStencil: ParseStencil(); break;
    case kTokenOffset:
        // The text gives the factor first and the units second; ConvertPassState maps them to the
        // slope-scaled and the constant bias.
        state.offsetFactor = ParseFloatArg();
        Expect(',');
        state.offsetUnits = ParseFloatArg();
        break;
    case kTokenGpuProgramId: state.gpuProgramID = TruncateToInt32(ExpectNumber()); break;
    case kTokenProgram: ParseProgram(); break;
    default: SyntaxError();
    }
}

// At least one binding is required. The pairs are gathered in a local list and copied to the block
// afterwards, just for the targets they set, so inherited bindings of other targets stay. A
// refused pair adds an error and parsing goes on with the next.
void ShaderTextParser::ParseBindChannels()
{
    Expect('{');
    ChannelBindings list;
    do
    {
        Expect(kTokenBind);
        int32_t source = GetParserSourceChannel(ExpectText(kTokenString));
        Expect(',');
        int32_t target = ExpectInteger(kTokenChannelValue);
        if (CheckChannelBinding(source, target, m_Errors))
            list.BindChannel(source, target);
    } while (m_Token == kTokenBind);
    Expect('}');
    ChannelBindings& block = Current().channels;
    for (int target = 0; target < ChannelBindings::kTargetCount; ++target)
        if (list.targetMask & (1u << target))
            block.BindChannel(list.source[target], target);
}

void ShaderTextParser::ParseMaterial()
{
    ParserState& state = Current();
    Expect('{');
    for (;;)
    {
        // "continue" goes on with the loop, while the break in the default leaves just the switch
        // and reaches the break that ends the loop. A new item must therefore end in "continue",
        // or it would be the last one read.
        switch (m_Token)
        {
        case kTokenAmbient: Advance(); state.ambient = ParseColorArg(); continue;
        case kTokenDiffuse: Advance(); state.diffuse = ParseColorArg(); continue;
        case kTokenSpecular: Advance(); state.specular = ParseColorArg(); continue;
        case kTokenEmission: Advance(); state.emission = ParseColorArg(); continue;
        case kTokenShininess: Advance(); state.shininess = ParseFloatArg(); continue;
        default: break;
        }
        break;
    }
    Expect('}');
}

// Items may come in whatever order and may repeat, the later one winning. Those left out keep the
// value inherited from the enclosing block.
void ShaderTextParser::ParseFog()
{
    ParserState& state = Current();
    Expect('{');
    for (;;)
    {
        if (Accept(kTokenColor))
            state.fogColor = ParseColorArg();
        else if (Accept(kTokenMode))
            state.fogMode = ExpectInteger(kTokenFogModeValue);
        else if (Accept(kTokenDensity))
            state.fogDensity = ParseFloatArg();
        else if (Accept(kTokenRange))
        {
            state.fogStart = ParseFloatArg();
            Expect(',');
            state.fogEnd = ParseFloatArg();
        }
        else
            break;
    }
    Expect('}');
}

// The shared, front and back groups are filled independently: a plain compare item doesn't touch
// the front or back one. ConvertPassState carries the three over separately. The loop has the same
// shape as in ParseMaterial.
void ShaderTextParser::ParseStencil()
{
    ParserState& state = Current();
    Expect('{');
    for (;;)
    {
        int32_t item = m_Token;
        switch (item)
        {
        case kTokenRef: Advance(); state.stencilRef = ParseFloatArg(); continue;
        case kTokenReadMask: Advance(); state.stencilReadMask = ParseFloatArg(); continue;
        case kTokenWriteMask: Advance(); state.stencilWriteMask = ParseFloatArg(); continue;
        case kTokenComp: Advance(); state.stencilOp.compare = ParseValueOrProperty(kTokenCompareValue); continue;
        case kTokenCompFront: Advance(); state.stencilOpFront.compare = ParseValueOrProperty(kTokenCompareValue); continue;
        case kTokenCompBack: Advance(); state.stencilOpBack.compare = ParseValueOrProperty(kTokenCompareValue); continue;
        case kTokenStencilPass: Advance(); state.stencilOp.pass = ParseValueOrProperty(kTokenStencilOpValue); continue;
        case kTokenFail: Advance(); state.stencilOp.fail = ParseValueOrProperty(kTokenStencilOpValue); continue;
        case kTokenZFail: Advance(); state.stencilOp.zFail = ParseValueOrProperty(kTokenStencilOpValue); continue;
        case kTokenPassFront: Advance(); state.stencilOpFront.pass = ParseValueOrProperty(kTokenStencilOpValue); continue;
        case kTokenFailFront: Advance(); state.stencilOpFront.fail = ParseValueOrProperty(kTokenStencilOpValue); continue;
        case kTokenZFailFront: Advance(); state.stencilOpFront.zFail = ParseValueOrProperty(kTokenStencilOpValue); continue;
        case kTokenPassBack: Advance(); state.stencilOpBack.pass = ParseValueOrProperty(kTokenStencilOpValue); continue;
        case kTokenFailBack: Advance(); state.stencilOpBack.fail = ParseValueOrProperty(kTokenStencilOpValue); continue;
        case kTokenZFailBack: Advance(); state.stencilOpBack.zFail = ParseValueOrProperty(kTokenStencilOpValue); continue;
        default: break;
        }
        break;
    }
    Expect('}');
}

void ShaderTextParser::ParseSetTexture()
{
    Expect(kTokenSetTexture);
    ParserTextureStage stage;
    stage.textureProperty = ParserPropertyId(ExpectText(kTokenBracketName));
    if (Accept('{'))
    {
        for (;;)
        {
            if (Accept(kTokenConstantColor))
            {
                stage.constantColor = ParseColorArg();
                stage.hasConstantColor = true;
            }
            else if (Accept(kTokenCombine))
            {
                uint32_t color = ParseCombiner();
                stage.colorCombiner = color;
                // Without a comma, alpha reuses the color code unchanged. A separate alpha
                // combiner gets bit 2 set in both its source bytes: 0x01010102 becomes 0x01050106.
                stage.alphaCombiner = Accept(',') ? ParseCombiner() | 0x40004u : color;
            }
            else if (Accept(kTokenMatrix))
            {
                std::string matrix = ExpectText(kTokenBracketName);
                // The one matrix name that still has an effect; others are read and answered with
                // a warning.
                if (matrix == "radir_LightmapMatrix")
                    stage.usesLightmapMatrix = true;
                else
                    Warn("Fixed function texture matrix '" + matrix + "' used; they don't do anything now");
            }
            else
                break;
        }
        Expect('}');
    }
    m_Stages.push_back(std::move(stage));
}

// The "one minus" form is the plain source code plus 8, so source 2 becomes 10.
int32_t ShaderTextParser::ParseCombinerSource()
{
    if (Accept(kTokenOne))
    {
        Expect('-');
        return ExpectInteger(kTokenCombinerSource) + 8;
    }
    return ExpectInteger(kTokenCombinerSource);
}

// Packs a formula into four bytes, from the top: scale, first source, operation, second source.
// With source codes 1, 2 and 3, "1 * 2" gives 0x01010102, "1 * 2 + 3" gives 0x0101A203, and "1
// lerp(2) 3" doubled gives 0x02018203. A lone source leaves operation and second source at 0.
uint32_t ShaderTextParser::ParseCombiner()
{
    uint32_t first = uint32_t(ParseCombinerSource());
    uint32_t operation = 0, second = 0;
    if (Accept('*'))
    {
        operation = 1;
        second = uint32_t(ParseCombinerSource());
        if (m_Token == '+' || m_Token == '-')
        {
            // The removed forms with a minus are still read to their end and stored like the one
            // with a plus, with a warning, so old texts keep parsing.
            if (Accept('+'))
            {
                if (Accept('-'))
                    Warn("Support for SetTexture combiner *+- has been removed");
            }
            else
            {
                Advance();
                Warn("Support for SetTexture combiner *- has been removed");
            }
            // With three sources the middle one is folded into the operation byte, which frees the
            // last byte for the third. The operation must be computed before "second" is
            // overwritten.
            operation = 0xA0 + second;
            second = uint32_t(ParseCombinerSource());
        }
    }
    else if (Accept('+'))
    {
        operation = 2;
        if (Accept('-'))
            Warn("Support for SetTexture combiner +- has been removed");
        second = uint32_t(ParseCombinerSource());
    }
    else if (Accept('-'))
    {
        operation = 4;
        second = uint32_t(ParseCombinerSource());
    }
    else if (m_Token == kTokenDot3 || m_Token == kTokenDot3Rgba)
    {
        // Both dot products are stored as an addition, operation 2. The message depends on
        // m_Token, so it has to be chosen before Advance.
        Warn(m_Token == kTokenDot3 ? "Support for SetTexture combiner dot3 has been removed"
                                   : "Support for SetTexture combiner dot3rgba has been removed");
        Advance();
        operation = 2;
        second = uint32_t(ParseCombinerSource());
    }
    else if (Accept(kTokenLerp))
    {
        Expect('(');
        // As above, the middle source goes into the operation byte, here on top of 0x80. It must
        // be a plain source, since the "one minus" form is not read at this place.
        operation = 0x80 + uint32_t(ExpectInteger(kTokenCombinerSource));
        Expect(')');
        second = uint32_t(ParseCombinerSource());
    }
    uint32_t scale = 1;
    if (Accept(kTokenDouble))
        scale = 2;
    else if (Accept(kTokenQuad))
        scale = 4;
    return (scale << 24) | ((first & 0xFF) << 16) | ((operation & 0xFF) << 8) | (second & 0xFF);
}

void ShaderTextParser::ParseProgram()
{
    static const char* const kSlotNames[] = {"vp", "fp", "gp", "hp", "dp"};
    std::string type = ExpectText(kTokenString);
    int slot = 0;
    // The slot is the table index plus one: "vp" gives 1 and "fp" gives 2. That leaves 0 to mean
    // an unknown type.
    for (int i = 0; i < 5; ++i)
        if (type == kSlotNames[i])
            slot = i + 1;
    auto program = std::make_unique<ParserProgram>();
    Expect('{');
    while (m_Token == kTokenSubProgram)
        ParseSubProgram(program.get());
    Expect('}');
    // Judged after the whole body has been read, so an unknown type costs one error but leaves the
    // lexer behind the block, and the parse can go on.
    if (slot == 0)
    {
        Error("Shader program had errors");
        return;
    }
    // The repeat is reported, and the later program takes the slot.
    if (m_Slots[slot] != nullptr)
        Error("Shader program of type '" + type + "' already exists");
    m_Slots[slot] = std::move(program);
}

void ShaderTextParser::ParseSubProgram(ParserProgram* program)
{
    Expect(kTokenSubProgram);
    bool skipped = false;
    // The platform name is optional; a block without one is kept for each renderer.
    if (m_Token == kTokenString)
        skipped = IsSubProgramForOtherPlatform(m_Renderer, ExpectText(kTokenString).c_str());
    Expect('{');
    ParserSubProgram subProgram;
    // The end of the text needs no test of its own: kTokenEnd is not an item, so
    // ParseSubProgramItem turns it into a syntax error and the loop can't run on.
    while (m_Token != '}')
        ParseSubProgramItem(skipped ? nullptr : &subProgram);
    Advance();
    if (!skipped)
        program->push_back(std::move(subProgram));
}

void ShaderTextParser::ParseSubProgramItem(ParserSubProgram* sub)
{
    // A skipped block still reads every item; `sub` is null then.
    ParserSubProgram ignored;
    ParserSubProgram& target = sub != nullptr ? *sub : ignored;
    // Constant buffers have no closing item, so position in the text decides where a parameter
    // belongs: before the first buffer it goes to the sub-program's own list, after buffers A and
    // B it goes to B.
    auto addValue = [&](ParserValueParam param) {
        (target.constantBuffers.empty() ? target.valueParams : target.constantBuffers.back().valueParams).push_back(std::move(param));
    };
    auto addMatrix = [&](ParserMatrixParam param) {
        (target.constantBuffers.empty() ? target.matrixParams : target.constantBuffers.back().matrixParams).push_back(std::move(param));
    };
    int32_t item = m_Token;
    switch (item)
    {
    case kTokenString: target.code = ExpectText(kTokenString); return;
    case kTokenGpuProgramIndex:
    {
        Advance();
        float number = ExpectNumber();
        // The range is tested before the cast because converting a float that doesn't fit is
        // undefined. Negative numbers and NaN fail the first comparison and give 0. Large indices
        // wrap in the signed field, and LoadBinaryPrograms casts them back: 3000000000 is held as
        // -1294967296.
        target.gpuProgramIndex = int32_t(uint32_t(number > 0 && number < 4294967296.0f ? number : 0));
        return;
    }
    case kTokenBind:
    {
        Advance();
        int32_t source = GetParserSourceChannel(ExpectText(kTokenString));
        target.channels.BindChannel(source, ExpectInteger(kTokenChannelValue));
        return;
    }
    case kTokenFloat:
    case kTokenScalarInt:
    case kTokenScalarBool:
    case kTokenScalarHalf:
    case kTokenScalarShort:
    {
        Advance();
        ParserValueParam param;
        param.baseType = ParserBaseType(item);
        param.index = TruncateToInt32(ExpectNumber());
        param.name = ExpectText(kTokenBracketName);
        addValue(std::move(param));
        return;
    }
    case kTokenVector:
    case kTokenVectorInt:
    case kTokenVectorBool:
    case kTokenVectorHalf:
    case kTokenVectorShort:
    {
        Advance();
        ParserValueParam param;
        param.baseType = ParserBaseType(item);
        param.index = TruncateToInt32(ExpectNumber());
        param.name = ExpectText(kTokenBracketName);
        // Just the float vector may leave out its column count, which then is 4. The typed vectors
        // must state it.
        if (item == kTokenVector)
            param.columns = m_Token == kTokenNumber ? TruncateToInt32(ExpectNumber()) : 4;
        else
            param.columns = TruncateToInt32(ExpectNumber());
        addValue(std::move(param));
        return;
    }
    case kTokenMatrix:
    case kTokenMatrixHalf:
    {
        Advance();
        ParserMatrixParam param;
        param.baseType = item == kTokenMatrix ? kParamFloat : kParamHalf;
        param.index = TruncateToInt32(ExpectNumber());
        param.name = ExpectText(kTokenBracketName);
        // Rows default to 4. The column count isn't read, as AddProgramParameters passes 4 for it.
        param.rows = m_Token == kTokenNumber ? TruncateToInt32(ExpectNumber()) : 4;
        addMatrix(std::move(param));
        return;
    }
    case kTokenSetTexture:
    {
        Advance();
        ParserTextureParam texture;
        // With a leading number the unit is explicit and a sampler unit may follow, which
        // otherwise equals the texture unit. Without it the unit is the number of textures read so
        // far, so the third texture gets 2.
        if (m_Token == kTokenNumber)
        {
            texture.unit = TruncateToInt32(ExpectNumber());
            texture.name = ExpectText(kTokenBracketName);
            texture.dimension = ExpectInteger(kTokenTextureDimension);
            texture.samplerUnit = m_Token == kTokenNumber ? TruncateToInt32(ExpectNumber()) : texture.unit;
        }
        else
        {
            texture.unit = texture.samplerUnit = int32_t(target.textures.size());
            texture.name = ExpectText(kTokenBracketName);
            texture.dimension = ExpectInteger(kTokenTextureDimension);
        }
        target.textures.push_back(std::move(texture));
        return;
    }
    case kTokenKeywords:
        Advance();
        Expect('{');
        // A second keyword block replaces the first instead of adding to it.
        target.keywords.Clear();
        while (m_Token == kTokenString)
        {
            std::string keyword = ExpectText(kTokenString);
            // The names of a skipped block are read but kept away from the registry, where
            // GetOrCreate could add keywords for variants that are thrown away.
            if (sub == nullptr)
                continue;
            target.keywords.Enable(ShaderKeywordRegistry::GetOrCreate(keyword));
        }
        Expect('}');
        return;
    case kTokenConstBuffer:
    {
        Advance();
        ParserConstantBuffer buffer;
        buffer.name = ExpectText(kTokenString);
        buffer.size = TruncateToInt32(ExpectNumber());
        target.constantBuffers.push_back(std::move(buffer));
        return;
    }
    case kTokenBindCB:
    case kTokenSetBuffer:
    {
        Advance();
        ParserBufferParam binding;
        // The operands come in opposite orders: name then index for a constant buffer binding,
        // index then name for a buffer. LoadBinaryPrograms matches the former to its buffer by
        // name, so it may stand before or after the buffer it binds.
        if (item == kTokenBindCB)
        {
            binding.name = ExpectText(kTokenString);
            binding.index = TruncateToInt32(ExpectNumber());
            target.constantBufferBindings.push_back(std::move(binding));
        }
        else
        {
            binding.index = TruncateToInt32(ExpectNumber());
            binding.name = ExpectText(kTokenBracketName);
            target.buffers.push_back(std::move(binding));
        }
        return;
    }
    default: SyntaxError();
    }
}
} // namespace

// Null means the parse was aborted. A shader that is returned can still have errors recorded, such
// as a refused channel binding, so callers need to look at the error list as well.
std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int32_t renderer, ShaderErrorList& errors)
{
    // Skips a UTF-8 byte order mark. The length is tested first, so a text shorter than the mark
    // isn't read past its end.
    if (length > 2 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB && (unsigned char)text[2] == 0xBF)
    {
        text += 3;
        length -= 3;
    }
    auto shader = std::make_unique<ParserShader>();
    s_CurrentShaderName.clear();
    s_ParseLexer.Start(text, length, &errors);
    bool ok = true;
    try
    {
        ShaderTextParser parser(s_ParseLexer, renderer, errors, *shader);
        parser.ParseShader();
    }
    catch (const ParseAbort&)
    {
        ok = false;
    }
    // Runs after success and abort alike, since the catch above has already stopped the unwinding.
    s_ParseLexer.Finish();
    if (!ok)
        shader.reset();
    return shader;
}

// A substring test, so one name can list several platforms: for kRendererD3D11 both "d3d11" and
// "d3d9 d3d11" are kept and "ps4" is skipped. A renderer without a case here skips nothing.
bool IsSubProgramForOtherPlatform(int32_t renderer, const char* name)
{
    const char* required = nullptr;
    switch (renderer)
    {
    case kRendererOpenGL: required = "opengl"; break;
    case kRendererD3D9: required = "d3d9"; break;
    case kRendererD3D11: required = "d3d11"; break;
    case kRendererPS3: required = "ps3"; break;
    case kRendererXbox360: required = "xbox360"; break;
    case kRendererPSP2: required = "psp2"; break;
    case kRendererPS4: required = "ps4"; break;
    case kRendererXboxOne: required = "xboxone"; break;
    case kRendererGLES20:
    case kRendererGLES3:
    case kRendererGLCore:
    {
        // GL renderers may answer to several tags, and one match is enough to keep the block. With
        // no tags set, each named block is skipped.
        const GraphicsCapsGL& gl = GetGraphicsCaps().gl;
        for (int i = 0; i < gl.shaderApiTagCount; ++i)
            if (gl.shaderApiTags[i] != nullptr && std::strstr(name, gl.shaderApiTags[i]) != nullptr)
                return false;
        return true;
    }
    default: return false;
    }
    return std::strstr(name, required) == nullptr;
}

bool CheckChannelBinding(int32_t source, int32_t target, ShaderErrorList& errors)
{
    // VERTEX (0) goes to target 0, while NORMAL (1) pairs with target 2 and COLOR (2) with target
    // 1, so those two cross over. Sources 3 to 7 take targets 3 to 11. Target -1 and targets 12 to
    // 27 don't look at the source. COLOR to target 2, for example, is refused.
    bool allowed = (source == 0 && target == 0) || target == -1 || (target >= 12 && target <= 27)
        || (source == 1 && target == 2) || (source == 2 && target == 1)
        || (source >= 3 && source <= 7 && target >= 3 && target <= 11);
    if (!allowed)
        errors.Add("Invalid channel binding (" + std::to_string(source) + " to " + std::to_string(target) + ")", 0, false);
    return allowed;
}

int32_t GetParserSourceChannel(const std::string& name)
{
    // The index is the channel number that CheckChannelBinding tests, so the order must not
    // change. Letter case is ignored, and a name that isn't listed gives -1.
    static const char* const kSources[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};
    std::string upper = ParserUpper(name);
    for (int32_t i = 0; i < int32_t(std::size(kSources)); ++i)
        if (upper == kSources[i])
            return i;
    return -1;
}

// Refers to the shared string itself, whose content changes with the next parse or
// SetCurrentShaderName; copy it to keep it.
const std::string& GetCurrentShaderName()
{
    return s_CurrentShaderName;
}

void SetCurrentShaderName(const std::string& name)
{
    s_CurrentShaderName = name;
}
} // namespace ShaderDef
