/*
 * Checks the registry of shader tag texts and the parsers for the queue and light mode tags. Texts
 * are matched without regard to case and get consecutive ids, predefined ones first, and names and
 * values draw from the same sequence. The lower-level parsers report failure through their return
 * value, while the tag versions also log a message and leave a usable result.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <gtest/gtest.h>

TEST(ShaderTags, PredefinedTagsComeFirstInAnyCase)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"lightmode", 0},
        {"LightMode", 0},
        {"SHADOWCASTER", 1},
        {"vertexlmrgbm", 5},
        {"TRUE", 6},
        {"Queue", 7},
        {"ShadowSupport", 11},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(ShaderDef::GetShaderTagID(text), id) << text;
    EXPECT_EQ(std::string_view(ShaderDef::GetShaderTagName(0)), "LIGHTMODE") << "the first spelling is kept";
    EXPECT_EQ(std::string_view(ShaderDef::GetShaderTagName(999999)), "<unknown tag>");
    EXPECT_EQ(ShaderDef::GetShaderTagID(nullptr), -1);
}

TEST(ShaderTags, NewTextsTakeTheEntryCountNamesAndValuesShareOneRegistry)
{
    const int32_t renderType = ShaderDef::GetShaderTagID("RenderType");
    const int32_t opaque = ShaderDef::GetShaderTagID("Opaque");
    // Ids last for the whole process, so the two texts must be new here and registered directly
    // after each other.
    EXPECT_EQ(opaque, renderType + 1);
    EXPECT_EQ(ShaderDef::GetShaderTagID("RENDERTYPE"), renderType);
    EXPECT_EQ(std::string_view(ShaderDef::GetShaderTagName(renderType)), "RenderType");
}

TEST(ShaderTags, RenderQueueValues)
{
    struct Case
    {
        const char* text;
        bool parses;
        int32_t queue;
    };
    // A queue is a base name plus an optional signed number: AlphaTest+50abc gives 2450 + 50 =
    // 2500, with the letters after the digits ignored. A space before the sign is accepted. A bare
    // number, a shortened name or a sign without digits is refused.
    const Case cases[] = {
        {"geometry", true, 2000},
        {"Geometry+1", true, 2001},
        {"Geometry-1", true, 1999},
        {"Geometry +5", true, 2005},
        {"Background", true, 1000},
        {"Transparent+0", true, 3000},
        {"Transparent-100", true, 2900},
        {"Overlay", true, 4000},
        {"AlphaTest+50abc", true, 2500},
        {"ALPHATEST", true, 2450},
        {"Geometryx", false, -7},
        {"2000", false, -7},
        {"", false, -7},
        {"Geometry+", false, -7},
        {"Geo", false, -7},
    };
    for (const Case& c : cases)
    {
        // The value -7 is no real result, so finding it afterwards shows that a failed parse
        // leaves the output alone.
        int32_t queue = -7;
        EXPECT_EQ(ShaderDef::ParseRenderQueue(c.text, queue), c.parses) << c.text;
        EXPECT_EQ(queue, c.queue) << c.text;
    }
}

TEST(ShaderTags, BadTagValuesAreReportedAndReplaced)
{
    LogMessageCapture log;
    int32_t queue = 1234;
    EXPECT_FALSE(ShaderDef::ParseRenderQueueTag("Geometryx", queue));
    EXPECT_EQ(queue, 1234) << "no queue";
    EXPECT_EQ(log.Count("Undefined Queue: 'Geometryx'"), 1);

    EXPECT_EQ(ShaderDef::ParseLightModeTag("ForwardAdd"), ShaderDef::kLightModeForwardAdd);
    // An unknown light mode falls back to Always, unlike an unknown queue, which leaves the
    // caller's value in place.
    EXPECT_EQ(ShaderDef::ParseLightModeTag("Sideways"), ShaderDef::kLightModeAlways);
    EXPECT_EQ(log.Count("Invalid lightMode: Sideways"), 1);
    // Two messages in total: the valid ForwardAdd logged nothing.
    EXPECT_EQ(log.Messages().size(), 2u);
}

TEST(ShaderTags, LightModesAndTheirRenderPathGroups)
{
    struct Case
    {
        const char* text;
        int32_t mode;
        ShaderDef::ShaderRenderPathGroup group;
    };
    const Case cases[] = {
        {"Always", ShaderDef::kLightModeAlways, ShaderDef::kRenderPathGroupNone},
        {"vertex", ShaderDef::kLightModeVertex, ShaderDef::kRenderPathGroupVertex},
        {"VertexLMRGBM", ShaderDef::kLightModeVertexLMRGBM, ShaderDef::kRenderPathGroupVertexLightmapped},
        {"ForwardBase", ShaderDef::kLightModeForwardBase, ShaderDef::kRenderPathGroupForward},
        {"PrepassFinal", ShaderDef::kLightModePrePassFinal, ShaderDef::kRenderPathGroupPrePass},
        {"ShadowCaster", ShaderDef::kLightModeShadowCaster, ShaderDef::kRenderPathGroupNone},
        {"Deferred", ShaderDef::kLightModeDeferred, ShaderDef::kRenderPathGroupDeferred},
        {"Meta", ShaderDef::kLightModeMeta, ShaderDef::kRenderPathGroupNone},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ShaderDef::FindLightMode(c.text), c.mode) << c.text;
        // The group is looked up from the expected mode, so a wrong text match does not also upset
        // this check. Modes outside the lighting paths, such as ShadowCaster and Meta, belong to
        // no group.
        EXPECT_EQ(ShaderDef::GetLightModeRenderPathGroup(c.mode), c.group) << c.text;
    }
    // The beginning of a mode name is not enough; the plain lookup returns -1 here instead of
    // falling back to Always.
    EXPECT_EQ(ShaderDef::FindLightMode("Forward"), -1);
}
