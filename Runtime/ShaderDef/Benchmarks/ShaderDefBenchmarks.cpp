/*
 * Times two costs with Google Benchmark: parsing a small sprite shader, and looking up keyword
 * sets in the variant cache. A bare dense_hash_map serves as the yardstick for the cache, and both
 * lookup benchmarks draw on the same 64 requests from BenchRequests, so their figures can be
 * compared. Set-up stands before the timing loops and is not measured.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderDef/VariantCache.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// A sprite-like shader: properties, one pass with blend and cull state, GLSL sub-programs.
const char kBenchSpriteShader[] = R"(Shader "Sprites/Bench" {
Properties {
  [PerRendererData] _MainTex ("Sprite Texture", 2D) = "white" {}
  _Color ("Tint", Color) = (1,1,1,1)
  [MaterialToggle] PixelSnap ("Pixel snap", Float) = 0
}
SubShader {
  Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" "PreviewType"="Plane" }
  Cull Off Lighting Off ZWrite Off Blend One OneMinusSrcAlpha
  Pass {
    Program "vp" {
      SubProgram "gles3 " {
        Keywords { "PIXELSNAP_ON" }
        "#version 300 es
in vec4 in_POSITION0; in vec4 in_COLOR0; in vec2 in_TEXCOORD0;
uniform mat4 radir_MatrixVP; uniform vec4 _Color;
out vec4 vs_COLOR0; out vec2 vs_TEXCOORD0;
void main() { vs_COLOR0 = in_COLOR0 * _Color; vs_TEXCOORD0 = in_TEXCOORD0; gl_Position = radir_MatrixVP * in_POSITION0; }"
        Matrix 0 [radir_MatrixVP]
        Vector 4 [_Color]
        Bind "vertex" Vertex
      }
    }
    Program "fp" {
      SubProgram "gles3 " {
        "#version 300 es
precision mediump float; uniform sampler2D _MainTex; in vec4 vs_COLOR0; in vec2 vs_TEXCOORD0; out vec4 color;
void main() { color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0; color.rgb *= color.a; }"
        SetTexture 0 [_MainTex] 2D 0
      }
    }
  }
}
Fallback Off
})";

// Startup and shutdown are paired inside the function because the library may call it several
// times while it settles on an iteration count.
void BM_ParseSpriteShader(benchmark::State& state)
{
    RunStartupCallbacks();
    // Spelled exactly like the SubProgram names in the text, trailing blank included.
    GetGraphicsCaps().gl.shaderApiTags[0] = "gles3 ";
    GetGraphicsCaps().gl.shaderApiTagCount = 1;
    for (auto _ : state)
    {
        ShaderErrorList errors;
        // The size leaves out the literal's terminating zero. Errors and shader are local to the
        // loop body, so their destruction is timed too.
        auto shader = ShaderDef::ParseShaderText(kBenchSpriteShader, sizeof(kBenchSpriteShader) - 1, ShaderDef::kRendererGLES3, errors);
        benchmark::DoNotOptimize(shader.get());
    }
    RunShutdownCallbacks();
}
BENCHMARK(BM_ParseSpriteShader);

std::vector<ShaderKeywordSet> BenchRequests()
{
    std::vector<ShaderKeywordSet> requests(64);
    for (size_t i = 0; i < requests.size(); ++i)
    {
        // Request 45 enables keywords 5 and 15 (315 % 50); request 25 enables 25 twice and so
        // holds one keyword.
        requests[i].Enable(int32_t(i % 40));
        requests[i].Enable(int32_t((i * 7) % 50));
    }
    return requests;
}

void BM_VariantCacheLookup(benchmark::State& state)
{
    ShaderDef::VariantCache cache;
    std::vector<ShaderKeywordSet> requests = BenchRequests();
    for (size_t i = 0; i < requests.size(); ++i)
        cache.Insert(requests[i], int32_t(i));
    size_t i = 0;
    for (auto _ : state)
    {
        int32_t variant = 0;
        // The mask 63 wraps the index over the 64 requests and must change with their number. The
        // key was inserted above.
        benchmark::DoNotOptimize(cache.Find(requests[i++ & 63], variant));
        benchmark::DoNotOptimize(variant);
    }
}
BENCHMARK(BM_VariantCacheLookup);

// The same lookups in a bare map with an ordinary hash: the floor the cache is measured against.
void BM_BareDenseHashMapLookup(benchmark::State& state)
{
    struct BareHash
    {
        size_t operator()(const ShaderKeywordSet& key) const { return std::hash<uint64_t>()(key.words[0] ^ (key.words[1] * 31)); }
    };
    google::dense_hash_map<ShaderKeywordSet, int32_t, BareHash> map;
    ShaderKeywordSet empty;
    // dense_hash_map needs an empty key set before the first insert, and that key must not be
    // stored. A word with all 64 bits set cannot be a request, which enables at most two keywords.
    empty.words[0] = ~uint64_t(0);
    map.set_empty_key(empty);
    std::vector<ShaderKeywordSet> requests = BenchRequests();
    for (size_t i = 0; i < requests.size(); ++i)
        map[requests[i]] = int32_t(i);
    size_t i = 0;
    for (auto _ : state)
    {
        auto it = map.find(requests[i++ & 63]);
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_BareDenseHashMapLookup);
} // namespace
