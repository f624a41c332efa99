/*
 * Turns small generated meshes into canvas draw entries, runs the canvas batch build over them and
 * reads the resulting vertex and index bytes back from the test device. Meshes and materials are
 * recorded in one list as they are made, and entries gather in another that a build takes whole. A
 * test makes its meshes, adds entries, builds, then reads the buffers; a build that was only
 * scheduled has to be synced first. Tear-down lets go of the entries' mesh data before it destroys
 * the meshes.
 */
#pragma once

#include "Runtime/Canvas/Batching/CanvasBatchData.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Canvas/Tests/CanvasTestSupport.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/Mesh.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Canvases with renderers, meshes and materials made per test and destroyed after it, the log
// recorded, and a job system of the test's own worker count when none runs.
class CanvasDrawingTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        // The list is static and outlives each fixture, so messages from an earlier test are
        // dropped before recording starts.
        Messages().clear();
        GetGlobalCallbacks().logMessage.Register(&RecordMessage);
        if (GetJobQueue() == nullptr)
        {
            CreateJobSystem(2);
            m_CreatedJobs = true;
        }
    }
    void TearDown() override
    {
        // Gives back what AddEntry acquired while the meshes still exist.
        for (UI::CanvasDrawEntry& entry : m_Entries)
            entry.ReleaseMeshData();
        m_Entries.clear();
        CanvasTest::TearDown();
        // Materials before their shader.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroyObjectNow(*object);
        m_Objects.clear();
        m_Shader = nullptr;
        // A job system that was already running before SetUp is left alone.
        if (m_CreatedJobs)
            DestroyJobSystem();
        // Stays registered until the end, so messages logged during tear-down are recorded too.
        GetGlobalCallbacks().logMessage.Unregister(&RecordMessage);
    }

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static void RecordMessage(const char* message, const char*, int, bool) { Messages().emplace_back(message); }
    static int CountLogged(const std::string& text)
    {
        // Counts messages, not occurrences: one message holding the text twice adds one.
        return int(std::count_if(Messages().begin(), Messages().end(),
            [&](const std::string& message) { return message.find(text) != std::string::npos; }));
    }

    // A material on an empty shader; each call makes a distinct one.
    Radir::Material& MakeMaterial()
    {
        if (m_Shader == nullptr)
        {
            m_Shader = static_cast<Shader*>(Object::CreateByClassID(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
            // Goes in ahead of the first material, so the reverse walk in TearDown reaches the
            // shader after its materials.
            m_Objects.push_back(m_Shader);
        }
        Radir::Material* material = Radir::Material::CreateMaterial(*m_Shader, 0);
        m_Objects.push_back(material);
        return *material;
    }

    // `quads` unit quads side by side along x (quad q over x q..q+1, y 0..1), each 0, 1, 2, 2, 3,
    // 0 over its four vertices; one submesh per quad when `submeshPerQuad`, else one for all.
    Mesh& MakeQuads(uint32_t quads, bool submeshPerQuad = false, const ColorRGBA32* color = nullptr)
    {
        auto* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(mesh);
        std::vector<Vector3f> positions;
        std::vector<Vector2f> uvs;
        std::vector<ColorRGBA32> colors;
        for (uint32_t q = 0; q < quads; ++q)
        {
            const float x = float(q);
            positions.insert(positions.end(), {Vector3f(x, 0, 0), Vector3f(x, 1, 0), Vector3f(x + 1, 1, 0), Vector3f(x + 1, 0, 0)});
            uvs.insert(uvs.end(), {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)});
            for (int v = 0; v < 4; ++v)
                colors.push_back(color != nullptr ? *color : ColorRGBA32(255, 255, 255, 255));
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetUV(0, uvs.data(), uint32_t(uvs.size()));
        // With a null color the mesh is given no colours at all, rather than white ones.
        if (color != nullptr)
            mesh->SetColors32(colors.data(), uint32_t(colors.size()));
        mesh->SetSubMeshCount(submeshPerQuad ? quads : 1);
        std::vector<uint32_t> all;
        for (uint32_t q = 0; q < quads; ++q)
        {
            // Indices count from the mesh's first vertex, even with a submesh per quad: quad 2 has
            // b = 8 and gives 8, 9, 10, 10, 11, 8.
            const uint32_t b = 4 * q;
            const uint32_t quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
            if (submeshPerQuad)
                mesh->SetTriangles(quad, 6, q);
            else
                all.insert(all.end(), quad, quad + 6);
        }
        if (!submeshPerQuad)
            mesh->SetTriangles(all.data(), uint32_t(all.size()), 0);
        return *mesh;
    }

    // A draw entry over the mesh's first submesh, placed by `matrix`.
    UI::CanvasDrawEntry& AddEntry(Mesh& mesh, int32_t materialID, const Matrix4x4f& matrix, int32_t textureID = 0,
        uint32_t subMesh = 0)
    {
        // The returned reference holds only until the next AddEntry, which may move the vector's
        // storage.
        UI::CanvasDrawEntry& entry = m_Entries.emplace_back();
        entry.meshData = mesh.AcquireSharedMeshData();
        // Slot 0 takes whichever submesh the caller picked, and the bounds below come from that
        // same submesh.
        entry.subMeshes[0] = mesh.GetSubMesh(subMesh);
        entry.drawCount = 1;
        entry.materialIDs[0] = materialID;
        entry.textureID = textureID;
        entry.index = int32_t(m_Entries.size()) - 1;
        entry.matrix = matrix;
        entry.localBounds.min = mesh.GetSubMesh(subMesh).localAABB.GetMin();
        entry.localBounds.max = mesh.GetSubMesh(subMesh).localAABB.GetMax();
        // Comes after the matrix and local bounds are set, since it takes no arguments and has
        // just the entry's own fields to work from.
        entry.UpdateCanvasBounds();
        return entry;
    }
    // Scales first, then moves, with no rotation: Placed(2, 0, 3) puts a quad over x 0..1 at x
    // 2..5.
    static Matrix4x4f Placed(float x, float y, float scaleX = 1.0f, float scaleY = 1.0f)
    {
        Matrix4x4f matrix;
        matrix.SetTRS(Vector3f(x, y, 0), Quaternionf::identity, Vector3f(scaleX, scaleY, 1));
        return matrix;
    }

    void Build(UI::CanvasBatchData& data, float alpha = 1.0f, UI::CanvasBatchParams params = UI::CanvasBatchParams())
    {
        ScheduleBuild(data, alpha, params);
        data.Sync();
    }
    // The build of the entries, not waited for.
    void ScheduleBuild(UI::CanvasBatchData& data, float alpha = 1.0f, UI::CanvasBatchParams params = UI::CanvasBatchParams())
    {
        // Totals for the whole build, summed per entry, so a mesh used by two entries counts
        // twice: two entries of one quad each give 8 vertices and 12 indices.
        int32_t vertices = 0;
        int32_t indices = 0;
        for (const UI::CanvasDrawEntry& entry : m_Entries)
        {
            for (uint32_t k = 0; k < entry.drawCount; ++k)
            {
                vertices += int32_t(entry.subMeshes[k].vertexCount);
                indices += int32_t(entry.subMeshes[k].indexCount);
            }
        }
        // Hands over a pointer into m_Entries, not a copy made here.
        data.Build(int32_t(m_Entries.size()), m_Entries.data(), vertices, indices, params, alpha);
    }

    static const std::vector<uint8_t>& VertexBytes(UI::CanvasBatchData& data)
    {
        return GetCamerasTestDevice().BufferMemory(data.GetVertexBuffer());
    }
    static const std::vector<uint8_t>& IndexBytes(UI::CanvasBatchData& data)
    {
        return GetCamerasTestDevice().BufferMemory(data.GetIndexBuffer());
    }
    static std::vector<uint16_t> Indices(UI::CanvasBatchData& data, int32_t count)
    {
        std::vector<uint16_t> indices(static_cast<size_t>(count));
        // Reads 16-bit indices from the buffer's start; the copy is unchecked, so count * 2 bytes
        // must be there.
        std::memcpy(indices.data(), IndexBytes(data).data(), indices.size() * 2);
        return indices;
    }
    // The 60-byte vertex's colour bytes.
    static ColorRGBA32 VertexColor(UI::CanvasBatchData& data, size_t vertex)
    {
        ColorRGBA32 color;
        // Colour sits 24 bytes into each vertex, so vertex 2 is read from byte 144.
        std::memcpy(&color, VertexBytes(data).data() + vertex * 60 + 24, 4);
        return color;
    }

    std::vector<UI::CanvasDrawEntry> m_Entries;
    // Kept in creation order, which the reverse destruction relies on.
    std::vector<Object*> m_Objects;
    bool m_CreatedJobs = false;
    Shader* m_Shader = nullptr;
};
