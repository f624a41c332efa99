#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/NamedObject.h"

#include <cstdint>
#include <map>

// A probe position or hull ray as stored: a "Vector3f" node.
struct LightProbeVector : Vector3f
{
    static const char* GetTypeString() { return "Vector3f"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

// A cell of the probes' tetrahedralization. indices[3] < 0 marks an outer cell: the hull triangle
// of indices 0-2 extruded to infinity along the hull rays (-1 the cubic form of its equation, any
// other negative value the quadratic one). neighbors[i] lies across the face opposite vertex i.
// `matrix` is 3 x 4, column-major: for an inner cell its 3 x 3 part maps p - V3 to the first
// three weights; for an outer cell each row holds an affine function of the query point.
struct Tetrahedron
{
    int32_t indices[4] = {0, 0, 0, 0};
    int32_t neighbors[4] = {-1, -1, -1, -1};
    float matrix[12] = {};

    float Element(int row, int column) const { return matrix[3 * column + row]; }
    float& Element(int row, int column) { return matrix[3 * column + row]; }

    static const char* GetTypeString() { return "Tetrahedron"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A run of probes the real-time GI addresses by hash.
struct ProbeSetIndex
{
    Hash128 m_Hash;
    int32_t m_Offset = 0;
    int32_t m_Size = 0;

    static const char* GetTypeString() { return "ProbeSetIndex"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Hash, "m_Hash");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }
};

// Positions and hull rays: a "vector" of "Vector3f" nodes that carry meta flag 0x200000.
template<class TransferFunction>
void TransferLightProbeVectors(TransferFunction& transfer, dynamic_array<LightProbeVector>& vectors, const char* name);

struct ProbeSetTetrahedralization
{
    dynamic_array<Tetrahedron> m_Tetrahedra {kMemRenderer};
    dynamic_array<LightProbeVector> m_HullRays {kMemRenderer};

    static const char* GetTypeString() { return "ProbeSetTetrahedralization"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Tetrahedra, "m_Tetrahedra");
        TransferLightProbeVectors(transfer, m_HullRays, "m_HullRays");
    }
};

struct LightProbeData
{
    ProbeSetTetrahedralization m_Tetrahedralization;
    dynamic_array<ProbeSetIndex> m_ProbeSets {kMemRenderer};
    dynamic_array<LightProbeVector> m_Positions {kMemRenderer};
    // Stored and loaded; nothing reads it at run time.
    std::map<Hash128, int32_t> m_NonTetrahedralizedProbeSetIndexMap;

    static const char* GetTypeString() { return "LightProbeData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Tetrahedralization, "m_Tetrahedralization");
        transfer.Transfer(m_ProbeSets, "m_ProbeSets");
        TransferLightProbeVectors(transfer, m_Positions, "m_Positions");
        transfer.Transfer(m_NonTetrahedralizedProbeSetIndexMap, "m_NonTetrahedralizedProbeSetIndexMap");
    }
};

// The real-time GI's per-probe output: 12 floats per probe, (constant, x, y, z) per colour
// channel. Not owned.
struct LightProbeRealtimeSource
{
    const float* records = nullptr;
    size_t count = 0;
};

// A scene's baked light probes: positions, their spherical harmonics and a tetrahedralization
// that finds, from a hint, the cell around a point and blends its probes. Read-only after
// loading; callers on several threads pass their own hints.
class LightProbes : public NamedObject
{
    RADIR_OBJECT_CLASS(LightProbes, NamedObject, 258)

public:
    LightProbes(MemoryLabel label, ObjectCreationMode mode);
    ~LightProbes() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

    void BuildProbeSetLookup();
    int FindProbeSetOffset(const Hash128& hash) const;
    // Attached only when its count matches the probes; null always detaches.
    void SetRealtimeSource(const LightProbeRealtimeSource* source);
    size_t GetProbeCount() const { return m_Data.m_Positions.size(); }
    void GetProbeCoefficients(int probe, SphericalHarmonicsL2& out, float scale) const;
    // Blends the probes of the cell around `position`, starting the walk at `hint` (updated);
    // `t` receives the extrusion distance when the point lies outside the hull.
    void GetInterpolatedProbe(const Vector3f& position, int& hint, float weights[4], float& t,
        SphericalHarmonicsL2& out, float scale) const;
    // The walk alone; answers the steps taken.
    int FindTetrahedron(const Vector3f& position, int& hint, float weights[4], float& t) const;

    LightProbeData& GetData() { return m_Data; }
    const LightProbeData& GetData() const { return m_Data; }
    dynamic_array<SphericalHarmonicsL2>& GetBakedCoefficients() { return m_BakedCoefficients; }

private:
    void OuterCellWeights(const Tetrahedron& cell, const Vector3f& p, float weights[4], float& t) const;

    LightProbeData m_Data;
    dynamic_array<std::pair<Hash128, ProbeSetIndex>> m_ProbeSetLookup {kMemRenderer};
    dynamic_array<SphericalHarmonicsL2> m_BakedCoefficients {kMemRenderer};
    LightProbeRealtimeSource m_RealtimeSource;
};
