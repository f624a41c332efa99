#pragma once

#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>

class BaseRenderer;
class RenderNodeBatcher;

// Per-draw values of the forward loop. They go into the batcher's sheet, which hands them to the
// applied program before the next draw, and into the device's built-in values, which passes
// applied later read; a pending batch is flushed before any of them changes, and each is rebound
// only when it differs from what is bound.

// The seven spherical-harmonics vectors "radir_SHAr" .. "radir_SHC" of 27 coefficients stored
// per colour channel (red 0-8, green 9-17, blue 18-26).
class LightProbeSHBinder
{
public:
    explicit LightProbeSHBinder(RenderNodeBatcher& batcher) : m_Batcher(batcher) { }
    void Bind(const SphericalHarmonicsL2& sh);
    // As Bind, for coefficients that stay unchanged at their address while this binder lives (the
    // loop's ambient probe, its light blocks): the same address again is known bound without a
    // compare.
    void BindUnchanging(const SphericalHarmonicsL2& sh);
    // The seven vectors of `sh`: SHAr, SHAg, SHAb, SHBr, SHBg, SHBb, SHC.
    static void ComputeVectors(const SphericalHarmonicsL2& sh, Vector4f (&out)[7]);

private:
    RenderNodeBatcher& m_Batcher;
    SphericalHarmonicsL2 m_Bound;
    const SphericalHarmonicsL2* m_BoundSource = nullptr;
    bool m_HasBound = false;
};

// "radir_LightmapST" and "radir_DynamicLightmapST": the renderer's scale-offsets while it has a
// lightmap and is not statically batched, else identity (1, 1, 0, 0).
class LightmapScaleOffsetBinder
{
public:
    explicit LightmapScaleOffsetBinder(RenderNodeBatcher& batcher) : m_Batcher(batcher) { }
    void Reset();
    void Apply(const BaseRenderer& renderer, int staticBatchIndex);
    // As Apply, with the lightmap indices its render object holds (static in the low half, dynamic
    // in the high half): an unlit renderer's fields are not read again, and an identity already
    // bound costs nothing.
    void Apply(const BaseRenderer& renderer, int staticBatchIndex, uint32_t lightmapIndices);

private:
    void Set(const Vector4f& lightmapST, const Vector4f& dynamicST);

    RenderNodeBatcher& m_Batcher;
    Vector4f m_LightmapST {1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f m_DynamicST {1.0f, 1.0f, 0.0f, 0.0f};
    bool m_Identity = false;
    bool m_Set = false;
};

// The two reflection probes of a renderer: "radir_SpecCube0"/"radir_SpecCube1" and their
// decode, box and position vectors.
class ReflectionProbeBinder
{
public:
    explicit ReflectionProbeBinder(RenderNodeBatcher& batcher) : m_Batcher(batcher) { }
    // Empties the bound data and binds it once.
    void Init();
    void Bind(const ReflectionData& data);
    // The renderer's reflection, `defaultData` when it uses no probes. `defaultData` stays
    // unchanged while this binder lives, so renderers that take it rebind nothing and compare
    // nothing once it is bound.
    void BindRenderer(BaseRenderer& renderer, const ReflectionData& defaultData);
    // As BindRenderer for a renderer known to take `defaultData` (no probe exists).
    void BindDefault(const ReflectionData& defaultData)
    {
        if (m_BoundSource != &defaultData)
            BindDefaultNow(defaultData);
    }

private:
    void BindDefaultNow(const ReflectionData& defaultData);

    RenderNodeBatcher& m_Batcher;
    ReflectionData m_Bound;
    const ReflectionData* m_BoundSource = nullptr;
};

// Binds both slots of `data`, flushing pending draws first.
void BindReflectionProbes(RenderNodeBatcher& batcher, const ReflectionData& data);
