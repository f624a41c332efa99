/*
 * Prepares what a Metal draw needs so that a test can issue one in a few calls. SetUp builds the
 * programs, parameter sets, vertex declaration and buffers on the inherited device; SetShaders
 * then hands programs, sets and value streams over together, and Draw issues a single range from
 * the shared stream. Tests open a frame, call SetShaders and then Draw, and may change the members
 * in between, since both helpers read them at call time.
 */
#pragma once

#include "Runtime/Device/Metal/GpuProgramMetal.h"
#include "Runtime/Device/Metal/Tests/MetalTestDevice.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"

#include <cstring>
#include <memory>
#include <vector>

// One vertex and one fragment program with a constant buffer each, a position-only layout in
// one stream of 12-byte vertices, and a helper that writes value streams for the programs.
class MetalDrawTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        // The base runs first because the declaration and the buffers below are made through
        // m_Device.
        MetalDeviceTest::SetUp();
        m_Vertex.reset(NewProgram(kGpuProgramMetalVertex));
        m_Fragment.reset(NewProgram(kGpuProgramMetalFragment));
        const int vertexBuffer = m_VertexSet.AddConstantBuffer("MetalTestVertex", m_VertexConstantSize, 0);
        // The vector sits behind the 64-byte matrix at offset 0, so the buffer needs 64 + 16 = 80
        // bytes, the default of m_VertexConstantSize.
        m_VertexSet.AddVectorParam(64, kProgramValueFloat, 4, "_MetalTestOffset", vertexBuffer, nullptr);
        m_VertexSet.AddMatrixParam(0, kProgramValueFloat, "glstate_matrix_mvp", 4, 4, vertexBuffer, nullptr);
        m_VertexSet.MakeReady();
        const int fragmentBuffer = m_FragmentSet.AddConstantBuffer("MetalTestFragment", 32, 0);
        // Colour takes bytes 0 to 15 and the flags bytes 16 to 31, which fills the 32-byte buffer.
        m_FragmentSet.AddVectorParam(0, kProgramValueFloat, 4, "_MetalTestColor", fragmentBuffer, nullptr);
        m_FragmentSet.AddVectorParam(16, kProgramValueBool, 4, "_MetalTestFlags", fragmentBuffer, nullptr);
        m_FragmentSet.MakeReady();

        VertexChannelsLayout layout;
        layout.channels[0] = ChannelInfo {0, 0, kVertexFormatFloat, 3};
        m_Declaration = m_Device->GetVertexDeclaration(layout);
        m_Channels.Assign(0, 12);
        m_Stream.buffer = m_Device->CreateVertexBuffer();
        m_Stream.stride = 12;
        // 36 floats make 12 vertices of three floats, enough for the eight indices below and for a
        // base vertex of 4 with three vertices.
        const std::vector<float> vertices(12 * 3, 0.5f);
        m_Device->UpdateBuffer(m_Stream.buffer, 0, 0, vertices.size() * sizeof(float), vertices.data(), 0);
        m_Indices = m_Device->CreateIndexBuffer();
        const uint16_t indices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        m_Device->UpdateBuffer(m_Indices, 0, 0, sizeof(indices), indices, 0);
    }

    void TearDown() override
    {
        // Buffers and programs go before the base tear-down, while m_Device can still be used.
        m_Device->DeleteBuffer(m_Stream.buffer);
        m_Device->DeleteBuffer(m_Indices);
        m_Vertex.reset();
        m_Fragment.reset();
        MetalDeviceTest::TearDown();
    }

    // The caller owns the returned program; SetUp puts it straight into a unique_ptr.
    GpuProgramMetal* NewProgram(int type, const char* source = "kernel-free text xlatMtlMain")
    {
        return new GpuProgramMetal(type, source, std::strlen(source));
    }

    // A value stream: the closed `values` section, then {position, 4 floats} records of the
    // first constant buffer, then an empty texture section.
    static std::vector<uint8_t> Stream(const std::vector<std::pair<int32_t, std::vector<float>>>& records)
    {
        std::vector<uint8_t> bytes;
        const auto putInt = [&bytes](int32_t v)
        {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
            bytes.insert(bytes.end(), p, p + 4);
        };
        // Without records the result is the three ints -1, -1 and 0, 12 bytes in all. One record
        // of four floats adds 4 + 16 bytes, giving 32.
        putInt(-1);
        for (const auto& [position, values] : records)
        {
            putInt(position);
            const uint8_t* p = reinterpret_cast<const uint8_t*>(values.data());
            bytes.insert(bytes.end(), p, p + values.size() * sizeof(float));
        }
        putInt(-1);
        putInt(0);
        return bytes;
    }

    // The set's value position of a name (the set sorts its values by name id).
    static int32_t PositionOf(const ProgramParameterSet& set, int32_t offset)
    {
        // The lookup goes by the byte offset given to AddVectorParam or AddMatrixParam, in the
        // first constant buffer only. A result of -1 means no value has that offset and must not
        // go into Stream as a position, because Stream closes its records with -1.
        const dynamic_array<ValueParameter>& values = set.GetConstantBuffers()[0].values;
        for (size_t i = 0; i < values.size(); ++i)
        {
            if (values[i].index == offset)
                return int32_t(i);
        }
        return -1;
    }

    void SetShaders(const std::vector<uint8_t>* vertexValues = nullptr,
        const std::vector<uint8_t>* fragmentValues = nullptr, GpuProgram* vertex = nullptr)
    {
        // Static, so that the pointers taken from it below stay valid. Both arms of each
        // conditional are lvalues, so no temporary vector is made.
        static const std::vector<uint8_t> kEmpty = Stream({});
        // Slot 0 stays null, slot 1 is the vertex stage and slot 2 the fragment stage; the
        // remaining slots are null through aggregate initialisation.
        GpuProgram* programs[6] = {nullptr, vertex != nullptr ? vertex : m_Vertex.get(), m_Fragment.get()};
        const ProgramParameterSet* sets[6] = {nullptr, &m_VertexSet, &m_FragmentSet};
        const uint8_t* values[6] = {nullptr, (vertexValues != nullptr ? *vertexValues : kEmpty).data(),
            (fragmentValues != nullptr ? *fragmentValues : kEmpty).data()};
        m_Device->SetShadersThreadable(programs, sets, values);
    }

    void Draw(int topology = kPrimitiveTriangles, int count = 3, int baseVertex = 0, bool indexed = false)
    {
        DeviceDrawRange range;
        range.topology = topology;
        // A draw without indices passes a null index buffer and an index count of 0, while
        // vertexCount is set either way.
        range.indexCount = indexed ? count : 0;
        range.vertexCount = count;
        range.baseVertex = baseVertex;
        m_Device->DrawBuffers(indexed ? m_Indices : nullptr, &m_Stream, 1, &range, 1, m_Declaration, m_Channels);
    }

    // Read once in SetUp, so a derived fixture that wants another size has to set it before
    // calling MetalDrawTest::SetUp.
    int32_t m_VertexConstantSize = 80;
    std::unique_ptr<GpuProgramMetal> m_Vertex;
    std::unique_ptr<GpuProgramMetal> m_Fragment;
    ProgramParameterSet m_VertexSet;
    ProgramParameterSet m_FragmentSet;
    VertexDeclaration* m_Declaration = nullptr;
    VertexChannelBinding m_Channels;
    VertexStreamSource m_Stream;
    IndexBuffer* m_Indices = nullptr;
};
