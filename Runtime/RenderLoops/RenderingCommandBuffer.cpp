/*
 * Records rendering commands as a flat byte stream and plays them back on the graphics device.
 * Write and Align append to the stream; Execute builds a CommandBufferExecution, which saves the
 * active targets and the stencil flag, decodes the commands in order and puts the state back in
 * its destructor. A command is a 4-byte code followed by fields at fixed offsets, starting on a
 * multiple of 4, so the writer's layout and the offsets read here must change together. Temporary
 * textures acquired during playback are listed in the buffer, stay there after Execute, and return
 * to the pool through a release command or ReleaseTemporaryRTs.
 */
#include "Runtime/RenderLoops/RenderingCommandBuffer.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/Drawing/DrawUtil.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/RenderLoops/PluginRenderCallbacks.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <cstring>
#include <new>

namespace
{
// Copies the bytes instead of casting the pointer, as a field need not be aligned for its type.
// There is no bounds check: Run has already checked that the whole command lies inside the stream.
template<class T> T ReadCommandValue(const uint8_t* data, size_t offset)
{
    T value;
    std::memcpy(&value, data + offset, sizeof(T));
    return value;
}

// The stream holds instance ids, not pointers, so objects are looked up at playback. Id 0 stands
// for no object, and callers must expect null.
template<class T> T* ResolveCommandObject(int32_t instanceID)
{
    return instanceID != 0 ? Object::DynamicCast<T>(Object::IDToPointer(instanceID)) : nullptr;
}

// Takes 64 bytes, in the matrix's own element order.
Matrix4x4f ReadCommandMatrix(const uint8_t* data, size_t offset)
{
    Matrix4x4f matrix;
    std::memcpy(matrix.GetPtr(), data + offset, sizeof(float) * 16);
    return matrix;
}

// Twelve bytes: a texture's instance id, a built-in type (0 for none) and a temporary's name id
// (-1 for none). ResolveTexture lets the built-in type win over the name, and the name over the
// instance id.
RenderTargetReference ReadTargetReference(const uint8_t* data, size_t offset)
{
    RenderTargetReference reference;
    reference.textureID = ReadCommandValue<int32_t>(data, offset);
    reference.builtinType = ReadCommandValue<int32_t>(data, offset + 4);
    reference.temporaryNameID = ReadCommandValue<int32_t>(data, offset + 8);
    return reference;
}

// Rounds up to a multiple of `alignment`, which must be a power of two: 13 with 4 gives 16, and 16
// stays 16.
size_t AlignCommandOffset(size_t offset, size_t alignment)
{
    return (offset + alignment - 1) & ~(alignment - 1);
}

// The passes a draw command selects: all for -1, else the one valid pass; false (with the error
// logged once) for an invalid one.
bool SelectCommandPasses(int pass, int passCount, const char* command, int& first, int& end)
{
    // The answer is the half-open range [first, end): with three passes, -1 gives 0 to 3 and pass
    // 2 gives 2 to 3. A material without passes gives an empty range for -1, so nothing is drawn
    // and nothing is logged.
    if (pass == -1)
    {
        first = 0;
        end = passCount;
        return true;
    }
    if (pass < 0 || pass >= passCount)
    {
        LogMessageOnce(FormatString("RenderingCommandBuffer: invalid pass index %i in %s", pass, command).c_str(),
            kLogModeError, 0);
        return false;
    }
    first = pass;
    end = pass + 1;
    return true;
}

// Null when there is no render manager, no current camera, or no such texture on that camera;
// ResolveTexture decides which types may be null.
RenderTexture* CurrentCameraBuiltinTexture(int type)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    return camera != nullptr ? GetBuiltinRenderTexture(*camera, type) : nullptr;
}
} // namespace

// What Execute saves and restores, and the state its commands share.
class CommandBufferExecution
{
public:
    // Saves the state before any command runs. The colour surfaces and their render textures are
    // kept as parallel arrays because SetActiveMRT takes both.
    CommandBufferExecution(RenderingCommandBuffer& buffer, ShaderPassContext& globals)
        : m_Buffer(buffer)
        , m_Globals(globals)
        , m_Device(*GetGfxDevice())
    {
        // The arrays below hold eight entries, so a larger count must be cut.
        m_SavedCount = std::min(m_Device.GetActiveRenderTargetCount(), 8);
        for (int i = 0; i < m_SavedCount; ++i)
        {
            m_SavedColors[i] = m_Device.GetActiveRenderColorSurface(i);
            m_SavedTextures[i] = RenderTexture::GetActive(i);
        }
        m_SavedDepth = m_Device.GetActiveRenderDepthSurface();
        m_SavedCubeFace = m_Device.GetActiveCubeFace();
        m_SavedApplyStencil = globals.applyStencil;
        // Commands run with stencil state applied whatever the caller had set; the destructor puts
        // the caller's value back.
        globals.applyStencil = true;
    }

    ~CommandBufferExecution()
    {
        // The last shadow map whose sampling was changed is still in that state here. Earlier ones
        // were put back when the command moved on to another texture.
        if (m_ShadowTexture != nullptr)
        {
            m_ShadowTexture->SetSamplerCompareMode(0);
            m_ShadowTexture->SetFilterMode(m_ShadowFilterMode);
        }
        // Targets are set again only if a command changed them, which spares a switch for buffers
        // that only draw or set globals.
        if (m_TargetsChanged && m_SavedCount > 0)
            RenderTexture::SetActiveMRT(
                m_SavedCount, m_SavedColors, m_SavedDepth, m_SavedTextures, 0, m_SavedCubeFace, 0);
        m_Globals.applyStencil = m_SavedApplyStencil;
    }

    // Walks the stream one command at a time. The length of each is worked out before it runs, so
    // a handler never has to report how much it read. An unknown code or a command running past
    // the end stops playback, since the start of the next command can no longer be found.
    void Run()
    {
        const uint8_t* data = m_Buffer.m_Data;
        const size_t size = m_Buffer.m_Size;
        // Used only in the error message; it stays 16 until a first command has run.
        uint32_t previous = 16;
        size_t position = 0;
        while (position + 4 <= size)
        {
            const uint32_t code = ReadCommandValue<uint32_t>(data, position);
            // The code is checked first because CommandEnd uses it as an index into the size
            // table.
            const size_t end = code < kRenderCommandCount ? CommandEnd(code, position) : 0;
            if (code >= kRenderCommandCount || end > size)
            {
                LogMessageOnce(FormatString("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s",
                                   int(code), int(previous), m_Buffer.m_Name.c_str())
                                   .c_str(),
                    kLogModeError, 0);
                return;
            }
            RunCommand(code, data + position, position);
            previous = code;
            // A property block can have any length, so the next command starts at the next
            // multiple of 4: after an end at 94 it is at 96.
            position = AlignCommandOffset(end, 4);
        }
    }

private:
    // The end of the command at `position`: its fixed size, a draw's property block, and the
    // plug-in event's 8-byte aligned payload.
    size_t CommandEnd(uint32_t code, size_t position) const
    {
        const uint8_t* data = m_Buffer.m_Data;
        switch (code)
        {
        case kRenderCommandDrawMesh:
        case kRenderCommandDrawProcedural:
        case kRenderCommandDrawProceduralIndirect:
        {
            // Offset of the int that holds the block's byte count; the block follows it directly.
            // The procedural commands have 8 more bytes of fields before it than DrawMesh.
            const size_t blockOffset = code == kRenderCommandDrawMesh ? 80 : 88;
            // The count itself must lie inside the stream before it is read. An end one past the
            // size makes Run reject the command.
            if (position + blockOffset + 4 > m_Buffer.m_Size)
                return m_Buffer.m_Size + 1;
            const int32_t block = ReadCommandValue<int32_t>(data, position + blockOffset);
            // A count of zero or less means no block and adds nothing.
            return position + kRenderCommandSizes[code] + (block > 0 ? size_t(block) : 0);
        }
        // The length depends on where the command starts: at 8 the payload begins at 16 and the
        // command takes 24 bytes, while at 12 the payload also begins at 16 and it takes 20.
        case kRenderCommandCallPluginEvent: return AlignCommandOffset(position + 4, 8) + 16;
        default: return position + kRenderCommandSizes[code];
        }
    }

    // The command's property block, read into `sheet`; the block is borrowed from the stream.
    void ReadPropertyBlock(const uint8_t* command, size_t blockOffset, ShaderPropertySheet& sheet)
    {
        // Without a block the sheet stays empty, and the draw goes on with it. A filled sheet
        // points into the stream, so it must not outlive the draw or a growth of the buffer.
        const int32_t size = ReadCommandValue<int32_t>(command, blockOffset);
        if (size > 0)
            sheet.ReadFlat(const_cast<uint8_t*>(command) + blockOffset + 4, size_t(size));
    }

    // `command` points at the code, so field offsets start at 4. `position` is needed only by the
    // plug-in event, whose padding depends on its place in the stream.
    void RunCommand(uint32_t code, const uint8_t* command, size_t position)
    {
        switch (code)
        {
        case kRenderCommandDrawRenderer: DrawRenderer(command); break;
        case kRenderCommandDrawMesh:
            DrawMesh(command);
            break;
        case kRenderCommandDrawProcedural:
        case kRenderCommandDrawProceduralIndirect: DrawProcedural(code, command); break;
        case kRenderCommandSetRenderTarget:
        {
            const RenderTargetReference target = ReadTargetReference(command, 4);
            RenderTexture* texture = ResolveCommandObject<RenderTexture>(target.textureID);
            // A reference with neither a built-in type nor a name leaves `texture` as looked up by
            // id, null included. Failure means a named texture is missing, and the current target
            // then stays.
            if (!m_Buffer.ResolveTexture(target.builtinType, &target.temporaryNameID, "SetRenderTarget", texture))
                break;
            RenderTexture::SetActive(texture, ReadCommandValue<int32_t>(command, 16), ReadCommandValue<int32_t>(command, 20));
            // Tells the destructor that the saved targets must be put back.
            m_TargetsChanged = true;
            break;
        }
        case kRenderCommandSetRenderTargets: SetRenderTargets(command); break;
        case kRenderCommandBlit: Blit(command); break;
        case kRenderCommandClearTarget:
        {
            // The colour fills bytes 4 to 19; the clear flags, depth and stencil values follow it.
            ColorRGBAf color;
            std::memcpy(&color, command + 4, sizeof(color));
            m_Device.Clear(ReadCommandValue<uint32_t>(command, 20), color, ReadCommandValue<float>(command, 24),
                ReadCommandValue<uint32_t>(command, 28), m_Globals);
            break;
        }
        case kRenderCommandAcquireTemporaryRT: AcquireTemporary(command); break;
        case kRenderCommandReleaseTemporaryRT: m_Buffer.ReleaseTemporary(ReadCommandValue<int32_t>(command, 4)); break;
        case kRenderCommandSetGlobalFloat:
            // Global values go into the caller's context and stay there after Execute, because the
            // destructor restores only the stencil flag.
            m_Globals.properties.SetFloat(ReadCommandValue<int32_t>(command, 4), false, ReadCommandValue<float>(command, 8));
            break;
        case kRenderCommandSetGlobalVector:
        {
            Vector4f value;
            std::memcpy(&value, command + 8, sizeof(value));
            m_Globals.properties.SetVector(ReadCommandValue<int32_t>(command, 4), value, false);
            break;
        }
        case kRenderCommandSetGlobalMatrix:
            m_Globals.properties.SetMatrix(ReadCommandValue<int32_t>(command, 4), ReadCommandMatrix(command, 8));
            break;
        case kRenderCommandSetGlobalTexture:
        {
            const RenderTargetReference reference = ReadTargetReference(command, 8);
            RenderTexture* texture = ResolveCommandObject<RenderTexture>(reference.textureID);
            // When the reference resolves to no render texture, the property keeps its earlier
            // value.
            if (m_Buffer.ResolveTexture(reference.builtinType, &reference.temporaryNameID, "SetGlobalTexture", texture)
                && texture != nullptr)
                m_Globals.properties.SetTextureID(
                    ReadCommandValue<int32_t>(command, 4), texture->GetTextureID(), texture->GetDimension());
            break;
        }
        case kRenderCommandSetShadowSamplingMode: SetShadowSamplingMode(command); break;
        case kRenderCommandCallPluginEvent:
        {
            // The payload names a registered callback by id; an id nothing registered calls nothing.
            const uint8_t* payload = m_Buffer.m_Data + AlignCommandOffset(position + 4, 8);
            const uint64_t callbackID = ReadCommandValue<uint64_t>(payload, 0);
            const PluginRenderEventCallback callback = FindPluginRenderCallback(callbackID);
            if (callback == nullptr)
            {
                LogMessageOnce(FormatString("RenderingCommandBuffer: no plug-in callback is registered as %llu in %s",
                                   static_cast<unsigned long long>(callbackID), m_Buffer.m_Name.c_str())
                                   .c_str(),
                    kLogModeError, 0);
                break;
            }
            // The payload holds the 8-byte callback id first, then the event's int.
            m_Device.IssuePluginEventWithCallback(callback, ReadCommandValue<int32_t>(payload, 8));
            break;
        }
        default: break;
        }
    }

    // Draws one submesh of a live renderer with the command's material instead of the renderer's
    // own. A renderer or material that no longer resolves skips the command without a message.
    void DrawRenderer(const uint8_t* command)
    {
        auto* renderer = ResolveCommandObject<Renderer>(ReadCommandValue<int32_t>(command, 4));
        auto* material = ResolveCommandObject<Radir::Material>(ReadCommandValue<int32_t>(command, 8));
        if (renderer == nullptr || material == nullptr)
            return;
        const int submesh = ReadCommandValue<int16_t>(command, 12);
        int first = 0;
        int end = 0;
        if (!SelectCommandPasses(ReadCommandValue<int16_t>(command, 14), material->GetPassCount(), "DrawRenderer", first, end))
            return;
        // The matrix is read just below, so a pending transform change must be worked in first;
        // otherwise the renderer would be drawn where it used to be.
        if (renderer->IsTransformDirty() || renderer->IsBoundsDirty())
            renderer->UpdateTransformInfo();
        m_Device.SetWorldMatrixAndType(renderer->GetWorldMatrix(), renderer->GetTransformType());
        for (int pass = first; pass < end; ++pass)
        {
            // Null means the pass could not be applied, so there is nothing to draw with; the
            // remaining passes still run.
            if (const VertexChannelBinding* channels = SetMaterialPass(*material, pass, m_Globals))
                renderer->Render(int(renderer->GetSubsetIndex(submesh)), *channels);
        }
    }

    // Fields after the code: matrix at 4, mesh at 68, material at 72, then submesh and pass as
    // 16-bit values at 76 and 78, and the property block at 80.
    void DrawMesh(const uint8_t* command)
    {
        // The block is read first, whatever follows, so the stream stays in step.
        ShaderPropertySheet block(kMemTempAlloc);
        ReadPropertyBlock(command, 80, block);
        auto* mesh = ResolveCommandObject<Mesh>(ReadCommandValue<int32_t>(command, 68));
        auto* material = ResolveCommandObject<Radir::Material>(ReadCommandValue<int32_t>(command, 72));
        if (mesh == nullptr || material == nullptr)
            return;
        int first = 0;
        int end = 0;
        if (!SelectCommandPasses(
                ReadCommandValue<int16_t>(command, 78), material->GetPassCount(), "DrawMesh", first, end))
            return;
        m_Device.SetWorldMatrix(ReadCommandMatrix(command, 4));
        const int submesh = ReadCommandValue<int16_t>(command, 76);
        for (int pass = first; pass < end; ++pass)
        {
            const VertexChannelBinding* channels = SetMaterialPass(*material, pass, m_Globals);
            if (channels == nullptr)
                continue;
            // Must follow SetMaterialPass, as the values go to the program that is applied at that
            // moment. For the same reason it is repeated for each pass.
            m_Device.SetShaderPropertiesCopied(block);
            DrawMeshSubMesh(*channels, *mesh, submesh);
        }
    }

    // Serves both the direct and the indirect command, whose layouts match up to the meaning of
    // the two values at 80 and 84. Unlike DrawMesh, the pass is a full 32-bit value here.
    void DrawProcedural(uint32_t code, const uint8_t* command)
    {
        ShaderPropertySheet block(kMemTempAlloc);
        ReadPropertyBlock(command, 88, block);
        auto* material = ResolveCommandObject<Radir::Material>(ReadCommandValue<int32_t>(command, 68));
        if (material == nullptr)
            return;
        int first = 0;
        int end = 0;
        const char* name = code == kRenderCommandDrawProcedural ? "DrawProcedural" : "DrawProceduralIndirect";
        if (!SelectCommandPasses(ReadCommandValue<int32_t>(command, 72), material->GetPassCount(), name, first, end))
            return;
        m_Device.SetWorldMatrix(ReadCommandMatrix(command, 4));
        const int topology = ReadCommandValue<int32_t>(command, 76);
        for (int pass = first; pass < end; ++pass)
        {
            if (SetMaterialPass(*material, pass, m_Globals) == nullptr)
                continue;
            m_Device.SetShaderPropertiesCopied(block);
            // The `::` is needed because this member function hides the free function of the same
            // name.
            if (code == kRenderCommandDrawProcedural)
                ::DrawProcedural(topology, ReadCommandValue<int32_t>(command, 80), ReadCommandValue<int32_t>(command, 84));
            else
                DrawProceduralIndirect(
                    topology, ReadCommandValue<int32_t>(command, 80), ReadCommandValue<uint32_t>(command, 84));
        }
    }

    // The stream always holds room for eight colour targets, as three separate arrays: ids from 8,
    // built-in types from 40 and name ids from 72. Target 2 is thus read from 16, 48 and 80. The
    // depth reference follows at 104.
    void SetRenderTargets(const uint8_t* command)
    {
        // Bounds the loop to the eight slots of the stream and of the local arrays.
        const int count = std::clamp(ReadCommandValue<int32_t>(command, 4), 0, 8);
        const bool supported = GetGraphicsCaps().supportsRenderTextures;
        RenderSurfaceBase* colors[8] = {};
        RenderTexture* textures[8] = {};
        bool resolved = true;
        for (int i = 0; i < count; ++i)
        {
            RenderTexture* texture = ResolveCommandObject<RenderTexture>(ReadCommandValue<int32_t>(command, 8 + 4 * size_t(i)));
            const int32_t nameID = ReadCommandValue<int32_t>(command, 72 + 4 * size_t(i));
            // A failure is only noted, so each missing texture gets its own message before the
            // command gives up below.
            resolved &= m_Buffer.ResolveTexture(
                ReadCommandValue<int32_t>(command, 40 + 4 * size_t(i)), &nameID, "SetRenderTarget color buffer", texture);
            if (texture != nullptr && supported && RenderTexture::EnsureCreated(texture) != nullptr
                && texture->GetColorSurface() != nullptr)
            {
                colors[i] = texture->GetColorSurface();
                textures[i] = texture;
            }
            else
            {
                // A slot without a usable render texture draws to the back buffer, and its entry
                // in `textures` stays null.
                colors[i] = m_Device.GetBackBufferColorSurface();
            }
        }
        const RenderTargetReference depthReference = ReadTargetReference(command, 104);
        RenderTexture* depthTexture = ResolveCommandObject<RenderTexture>(depthReference.textureID);
        resolved &= m_Buffer.ResolveTexture(
            depthReference.builtinType, &depthReference.temporaryNameID, "SetRenderTarget depth buffer", depthTexture);
        // The back buffer's depth is the default; it is replaced only when a depth texture
        // resolves, is created and has a depth surface.
        RenderSurfaceBase* depth = m_Device.GetBackBufferDepthSurface();
        if (depthTexture != nullptr && supported && RenderTexture::EnsureCreated(depthTexture) != nullptr
            && depthTexture->GetDepthSurface() != nullptr)
            depth = depthTexture->GetDepthSurface();
        // The targets change all together or not at all: one unresolved reference keeps the
        // current set.
        if (!resolved || count == 0)
            return;
        RenderTexture::SetActiveMRT(count, colors, depth, textures, ReadCommandValue<int32_t>(command, 116),
            ReadCommandValue<int32_t>(command, 120), 0);
        m_TargetsChanged = true;
    }

    // Copies a source to a destination, through a material's pass when the command names one. A
    // null destination is passed on as it is.
    void Blit(const uint8_t* command)
    {
        const RenderTargetReference source {ReadCommandValue<int32_t>(command, 4), ReadCommandValue<int32_t>(command, 8),
            ReadCommandValue<int32_t>(command, 12)};
        // The source may be any texture, while ResolveTexture only deals in render textures, hence
        // the second pointer.
        Texture* sourceTexture = ResolveCommandObject<Texture>(source.textureID);
        RenderTexture* resolvedSource = nullptr;
        if (!m_Buffer.ResolveTexture(source.builtinType, &source.temporaryNameID, "Blit source", resolvedSource))
            return;
        // When the reference names a built-in or a temporary, the resolved answer replaces the
        // id's texture even if it is null, as it can be for built-in types 1 and 2.
        if (resolvedSource != nullptr || source.builtinType != 0 || source.temporaryNameID != -1)
            sourceTexture = resolvedSource;
        const RenderTargetReference target = ReadTargetReference(command, 16);
        RenderTexture* destination = ResolveCommandObject<RenderTexture>(target.textureID);
        if (!m_Buffer.ResolveTexture(target.builtinType, &target.temporaryNameID, "Blit destination", destination))
            return;
        if (auto* material = ResolveCommandObject<Radir::Material>(ReadCommandValue<int32_t>(command, 28)))
            BlitWithMaterial(sourceTexture, destination, *material, ReadCommandValue<int16_t>(command, 32), true);
        else
            CopyTextureToTarget(sourceTexture, destination);
        m_TargetsChanged = true;
    }

    // Takes a texture from the pool, binds it as a global under its name id, and lists it in the
    // buffer so that later commands can refer to it by that name. Without a pool or a texture the
    // command does nothing, and later references to the name fail with a warning.
    void AcquireTemporary(const uint8_t* command)
    {
        RenderBufferManager* pool = GetRenderBufferManagerPtr();
        if (pool == nullptr)
            return;
        const int32_t nameID = ReadCommandValue<int32_t>(command, 4);
        // A size below 1 asks for the camera's pixel size.
        int width = ReadCommandValue<int32_t>(command, 8);
        int height = ReadCommandValue<int32_t>(command, 12);
        width = width < 1 ? -1 : width;
        height = height < 1 ? -1 : height;
        // The command stores depth bits; the pool takes a depth format (none, 16 or 24 bits).
        const int depthBits = ReadCommandValue<int32_t>(command, 20);
        // So 0 bits give format 0, 16 give 1, and both 24 and 32 give 2.
        const int depthFormat = depthBits <= 0 ? 0 : (depthBits <= 16 ? 1 : 2);
        RenderTexture* texture = pool->GetTempBuffer(width, height, depthFormat, ReadCommandValue<int32_t>(command, 16),
            0, ReadCommandValue<int32_t>(command, 28), std::max(ReadCommandValue<int32_t>(command, 32), 1));
        if (texture == nullptr)
            return;
        texture->SetFilterMode(ReadCommandValue<int32_t>(command, 24));
        m_Globals.properties.SetTextureID(nameID, texture->GetTextureID(), texture->GetDimension());
        // From here on the buffer must give the texture back to the pool.
        m_Buffer.m_Temporaries.push_back({nameID, texture});
    }

    // Changes how a shadow map is sampled for the commands that follow. Textures of any other
    // colour format are ignored.
    void SetShadowSamplingMode(const uint8_t* command)
    {
        const RenderTargetReference reference = ReadTargetReference(command, 4);
        RenderTexture* texture = ResolveCommandObject<RenderTexture>(reference.textureID);
        if (!m_Buffer.ResolveTexture(reference.builtinType, &reference.temporaryNameID, "Shadowmap", texture)
            || texture == nullptr || texture->GetColorFormat() != RenderTexture::kFormatShadowMap)
            return;
        const int mode = ReadCommandValue<int32_t>(command, 16);
        // One texture is tracked at a time, so the previous one is put back before moving on. Its
        // filter mode is saved only on this change: a repeated command on the same texture would
        // otherwise save the value set below.
        if (m_ShadowTexture != texture)
        {
            if (m_ShadowTexture != nullptr)
            {
                m_ShadowTexture->SetSamplerCompareMode(0);
                m_ShadowTexture->SetFilterMode(m_ShadowFilterMode);
            }
            m_ShadowTexture = texture;
            m_ShadowFilterMode = texture->GetSettings().m_FilterMode;
        }
        if (texture->GetSamplerCompareMode() != mode)
            texture->SetSamplerCompareMode(mode);
        // Mode 1 also forces filter mode 0, so the save above has to come first.
        if (mode == 1)
            texture->SetFilterMode(0);
    }

    RenderingCommandBuffer& m_Buffer;
    ShaderPassContext& m_Globals;
    GfxDevice& m_Device;
    // Lives exactly as long as the execution, around all world matrices the draws set. As a member
    // it is destroyed after the destructor's body, once the targets are back.
    DeviceMatricesScope m_Matrices;
    int m_SavedCount = 0;
    RenderSurfaceBase* m_SavedColors[8] = {};
    RenderTexture* m_SavedTextures[8] = {};
    RenderSurfaceBase* m_SavedDepth = nullptr;
    int m_SavedCubeFace = -1; // the face a cubemap camera renders into; only the client device tracks it
    bool m_SavedApplyStencil = true;
    // Set by the target commands and by Blit.
    bool m_TargetsChanged = false;
    // Null until a shadow sampling command takes effect; the filter mode below means something
    // only while this is set.
    RenderTexture* m_ShadowTexture = nullptr;
    int m_ShadowFilterMode = 0;
};

RenderingCommandBuffer* RenderingCommandBuffer::Create(const char* name)
{
    // The object is built inside labelled memory, so that memory must go back to the labelled
    // allocator and not through a plain delete.
    void* memory = MallocLabeled(sizeof(RenderingCommandBuffer), alignof(RenderingCommandBuffer), kLabel, 0, __FILE__, __LINE__);
    return new (memory) RenderingCommandBuffer(name);
}

// Gives an independent buffer with the same commands and name, which can be recorded or cleared
// without touching the source.
RenderingCommandBuffer* RenderingCommandBuffer::CreateCopy(const RenderingCommandBuffer& source)
{
    void* memory = MallocLabeled(sizeof(RenderingCommandBuffer), alignof(RenderingCommandBuffer), kLabel, 0, __FILE__, __LINE__);
    return new (memory) RenderingCommandBuffer(source);
}

RenderingCommandBuffer::RenderingCommandBuffer(const char* name)
    : m_Temporaries(kMemRenderer)
    , m_Name(name != nullptr ? name : "")
{
}

// The temporaries stay with the source: two owners would return one texture to the pool twice.
RenderingCommandBuffer::RenderingCommandBuffer(const RenderingCommandBuffer& source)
    : ThreadSharedObject()
    , m_Temporaries(kMemRenderer)
    , m_Name(source.m_Name)
{
    // Copies the bytes into a stream of its own; an empty source allocates nothing.
    Write(source.m_Data, source.m_Size);
}

// Frees only the stream. Temporaries are not returned to the pool here, so ReleaseTemporaryRTs has
// to run before this.
RenderingCommandBuffer::~RenderingCommandBuffer()
{
    if (m_Data != nullptr)
        FreeLabeled(m_Data, kMemUtility);
}

// Growth moves the stream, so a pointer into it is no longer valid afterwards.
void RenderingCommandBuffer::Reserve(size_t capacity)
{
    if (capacity <= m_Capacity)
        return;
    // At least doubles, so that many small writes cost few copies: from 64, a need of 70 gives 128
    // and a need of 200 gives 200.
    const size_t grown = std::max(capacity, m_Capacity * 2);
    // With the base on a 64-byte boundary, an offset aligned within the stream is also an aligned
    // address, as the plug-in payload's 8-byte alignment expects.
    auto* data = static_cast<uint8_t*>(MallocLabeled(grown, 64, kMemUtility, 0, __FILE__, __LINE__));
    if (m_Size > 0)
        std::memcpy(data, m_Data, m_Size);
    if (m_Data != nullptr)
        FreeLabeled(m_Data, kMemUtility);
    m_Data = data;
    m_Capacity = grown;
}

// `bytes` must not point into this buffer's own stream, which Reserve may free before the copy.
void RenderingCommandBuffer::Write(const void* bytes, size_t size)
{
    if (size == 0)
        return;
    Reserve(m_Size + size);
    std::memcpy(m_Data + m_Size, bytes, size);
    m_Size += size;
}

// Pads with zeros, so skipped bytes never hold leftovers from an earlier recording: a size of 13
// aligned to 4 gets three of them. The writer must align exactly where Run and CommandEnd expect
// it.
void RenderingCommandBuffer::Align(size_t alignment)
{
    const size_t aligned = AlignCommandOffset(m_Size, alignment);
    Reserve(aligned);
    std::memset(m_Data + m_Size, 0, aligned - m_Size);
    m_Size = aligned;
}

void RenderingCommandBuffer::Clear()
{
    // Keeps the memory for the next recording, and keeps the temporaries listed too.
    m_Size = 0;
}

void RenderingCommandBuffer::Execute(ShaderPassContext& globals)
{
    if (m_Size == 0)
        return;
    // A local object, so its destructor restores the state even when Run stops early. The stream
    // itself is not changed and can be played again.
    CommandBufferExecution execution(*this, globals);
    execution.Run();
}

// Turns a reference into a render texture. True means the caller may go on with `texture`, which
// is left untouched when the reference names neither a built-in nor a temporary. False means a
// named texture was not found, and a warning has been logged once.
bool RenderingCommandBuffer::ResolveTexture(
    int builtinType, const int32_t* nameID, const char* context, RenderTexture*& texture) const
{
    if (builtinType >= 1 && builtinType <= 14)
    {
        texture = CurrentCameraBuiltinTexture(builtinType);
        // Types 1 and 2 count as found even when null, which SetRenderTargets then turns into the
        // back buffer. The types from 3 to 14 must exist.
        if (builtinType <= 2 || texture != nullptr)
            return true;
        LogMessageOnce(FormatString("CommandBuffer: built-in render texture type %i not found while executing %s (%s)",
                           builtinType, m_Name.c_str(), context)
                           .c_str(),
            kLogModeScriptWarning, 0);
        return false;
    }
    if (nameID == nullptr || *nameID == -1)
        return true;
    for (const TemporaryTexture& entry : m_Temporaries)
    {
        if (entry.nameID == *nameID && entry.texture != nullptr)
        {
            texture = entry.texture;
            return true;
        }
    }
    const char* name = FastPropertyName::GetName(*nameID);
    LogMessageOnce(FormatString("CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                       name != nullptr ? name : "", m_Name.c_str(), context)
                       .c_str(),
        kLogModeScriptWarning, 0);
    return false;
}

// Returns one texture to the pool and forgets it; an unknown name does nothing. One call drops one
// entry, so a name acquired twice has to be released twice.
void RenderingCommandBuffer::ReleaseTemporary(int32_t nameID)
{
    for (size_t i = 0; i < m_Temporaries.size(); ++i)
    {
        if (m_Temporaries[i].nameID != nameID)
            continue;
        if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
            pool->ReleaseTempBuffer(m_Temporaries[i].texture);
        // The last entry fills the gap, which saves shifting the rest but does not keep the list's
        // order.
        m_Temporaries[i] = m_Temporaries.back();
        m_Temporaries.pop_back();
        return;
    }
}

// Returns whatever playback left acquired. The emptied list makes a second call do nothing, so no
// texture goes back twice.
void RenderingCommandBuffer::ReleaseTemporaryRTs()
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    for (const TemporaryTexture& entry : m_Temporaries)
    {
        if (pool != nullptr && entry.texture != nullptr)
            pool->ReleaseTempBuffer(entry.texture);
    }
    m_Temporaries.clear_dealloc();
}
