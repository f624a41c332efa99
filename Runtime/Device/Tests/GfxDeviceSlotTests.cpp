/*
 * Checks that the virtual operations of the two device classes sit at the table positions given by
 * the kGfxSlot constants. No device is created: SlotOf reads a slot number out of the bits of a
 * pointer to member, the macro pairs it with the constant of the same name, and one test compares
 * the two for a table of rows. The number of rows is checked before the rows themselves. When an
 * operation is added, its constant, the slot count and its row here have to change together.
 */
#include "Runtime/Device/GfxThreadableDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// Every back end builds against the slot order, so each operation must sit in its slot. A
// pointer to a virtual member holds 1 + the byte offset of its table entry (the Itanium C++ ABI
// that g++ and clang follow here).
namespace
{
// One row of the table: the position found in the class beside the position the contract asks for.
// Both are plain numbers, so operations with quite different signatures fit into one array and one
// loop can compare them.
struct VirtualSlot
{
    const char* name;
    // Signed, because SlotOf answers -1 for a member that is not virtual.
    ptrdiff_t slot;
    int expected;
};

// Works for a member function of any signature, since the pointer type is deduced from the
// argument. It needs no object and calls nothing, so pure virtual members can be measured too. For
// slot 3 with 8-byte pointers the stored value is 1 + 3 * 8 = 25, and (25 - 1) / 8 gives 3 again.
template<class Pointer> ptrdiff_t SlotOf(Pointer pointer)
{
    // Mirrors the two words that make up a pointer to member function in this ABI. The order of
    // the fields matters, because the bytes are copied straight over them.
    struct Representation
    {
        // For a virtual member, 1 plus the byte offset in the table; for any other member, the
        // address of its code.
        uintptr_t pointer;
        // The amount added to the object pointer before the call. It says nothing about the slot,
        // so it is copied to complete the layout and not read.
        ptrdiff_t adjustment;
    };
    // Stops the build where a pointer to member has another size, as on a platform with a
    // different ABI. Without it the copy below could read past the argument or leave part of the
    // structure unset.
    static_assert(sizeof(Pointer) == sizeof(Representation));
    Representation representation;
    // Copying the bytes is the defined way to look inside: the language has no cast from a pointer
    // to member function to an integer, and reading it through another type would break the
    // aliasing rules.
    std::memcpy(&representation, &pointer, sizeof(representation));
    // Table offsets are multiples of the pointer size, so adding 1 makes the value odd. An even
    // value is a plain code address, and dividing it would yield a meaningless slot.
    if ((representation.pointer & 1) == 0)
        return -1; // not virtual
    // Takes the marker off before dividing by the size of a table entry. Slot 0 is stored as 1 and
    // comes out as 0, so the first entry is not mistaken for a member that is not virtual.
    return ptrdiff_t((representation.pointer - 1) / sizeof(void*));
}

// Builds one row from a single name: the text for the failure message, the measured slot, and the
// constant whose name is kGfxSlot followed by the operation. Renaming an operation or its constant
// alone therefore breaks the build. The name must not be overloaded, because SlotOf could not
// deduce which function is meant, and it must be accessible from outside the class.
#define DEVICE_SLOT(Class, name)                                                                                       \
    VirtualSlot                                                                                                        \
    {                                                                                                                  \
#name, SlotOf(&Class::name), kGfxSlot##name                                                                    \
    }
} // namespace

// A call through a base pointer finds its function by position alone. If a virtual function is
// inserted, removed or moved in the class, the ones after it shift, and code built against the
// earlier order would call the wrong function.
TEST(GfxDeviceSlots, EveryOperationSitsInItsContractSlot)
{
    // Each row carries its own expected position, so the order of the rows does not affect the
    // result. The last five rows name GfxThreadableDevice, whose own operations are counted in the
    // same numbering as those of GfxDevice.
    const VirtualSlot slots[] = {
        DEVICE_SLOT(GfxDevice, InvalidateState),
        DEVICE_SLOT(GfxDevice, BeginPluginRendering),
        DEVICE_SLOT(GfxDevice, EndPluginRendering),
        DEVICE_SLOT(GfxDevice, GetApiLevel),
        DEVICE_SLOT(GfxDevice, SetAuxiliaryValue),
        DEVICE_SLOT(GfxDevice, Clear),
        DEVICE_SLOT(GfxDevice, SetInvertProjectionMatrix),
        DEVICE_SLOT(GfxDevice, BlendBarrier),
        DEVICE_SLOT(GfxDevice, CreateBlendState),
        DEVICE_SLOT(GfxDevice, CreateDepthState),
        DEVICE_SLOT(GfxDevice, CreateStencilState),
        DEVICE_SLOT(GfxDevice, CreateRasterState),
        DEVICE_SLOT(GfxDevice, SetBlendState),
        DEVICE_SLOT(GfxDevice, SetRasterState),
        DEVICE_SLOT(GfxDevice, SetDepthState),
        DEVICE_SLOT(GfxDevice, SetStencilState),
        DEVICE_SLOT(GfxDevice, SetStencilRefBits),
        DEVICE_SLOT(GfxDevice, SetSRGBWrite),
        DEVICE_SLOT(GfxDevice, GetSRGBWrite),
        DEVICE_SLOT(GfxDevice, SetInvertCulling),
        DEVICE_SLOT(GfxDevice, SetForceCullMode),
        DEVICE_SLOT(GfxDevice, SetWireframe),
        DEVICE_SLOT(GfxDevice, GetWireframe),
        DEVICE_SLOT(GfxDevice, SetWorldMatrixAndType),
        DEVICE_SLOT(GfxDevice, SetWorldMatrix),
        DEVICE_SLOT(GfxDevice, SetViewMatrix),
        DEVICE_SLOT(GfxDevice, SetProjectionMatrix),
        DEVICE_SLOT(GfxDevice, GetWorldViewMatrix),
        DEVICE_SLOT(GfxDevice, GetWorldMatrix),
        DEVICE_SLOT(GfxDevice, GetViewMatrix),
        DEVICE_SLOT(GfxDevice, GetProjectionMatrix),
        DEVICE_SLOT(GfxDevice, GetDeviceProjectionMatrix),
        DEVICE_SLOT(GfxDevice, CalculateDeviceProjectionMatrix),
        DEVICE_SLOT(GfxDevice, SetLODFadeParameter),
        DEVICE_SLOT(GfxDevice, SetNegativeScaleFrontFace),
        DEVICE_SLOT(GfxDevice, SetViewport),
        DEVICE_SLOT(GfxDevice, GetViewport),
        DEVICE_SLOT(GfxDevice, SetScissorRect),
        DEVICE_SLOT(GfxDevice, DisableScissor),
        DEVICE_SLOT(GfxDevice, IsScissorEnabled),
        DEVICE_SLOT(GfxDevice, GetScissorRect),
        DEVICE_SLOT(GfxDevice, SetTextures),
        DEVICE_SLOT(GfxDevice, SetTextureParams),
        DEVICE_SLOT(GfxDevice, SetShaderPropertiesCopied),
        DEVICE_SLOT(GfxDevice, SetShaderPropertiesShared),
        DEVICE_SLOT(GfxDevice, CreateGpuProgram),
        DEVICE_SLOT(GfxDevice, SetShadersMainThread),
        DEVICE_SLOT(GfxDevice, IsShaderActive),
        DEVICE_SLOT(GfxDevice, DestroySubProgram),
        DEVICE_SLOT(GfxDevice, DestroyGpuProgram),
        DEVICE_SLOT(GfxDevice, CreateConstantBuffer),
        DEVICE_SLOT(GfxDevice, CreateIndexBuffer),
        DEVICE_SLOT(GfxDevice, CreateVertexBuffer),
        DEVICE_SLOT(GfxDevice, UpdateBuffer),
        DEVICE_SLOT(GfxDevice, BeginBufferWrite),
        DEVICE_SLOT(GfxDevice, EndBufferWrite),
        DEVICE_SLOT(GfxDevice, DeleteBuffer),
        DEVICE_SLOT(GfxDevice, GetVertexDeclaration),
        DEVICE_SLOT(GfxDevice, DrawBuffers),
        DEVICE_SLOT(GfxDevice, ScheduleGeometryJobs),
        DEVICE_SLOT(GfxDevice, ScheduleDynamicVBOGeometryJobs),
        DEVICE_SLOT(GfxDevice, WaitGeometryJob),
        DEVICE_SLOT(GfxDevice, WaitAllGeometryJobs),
        DEVICE_SLOT(GfxDevice, AddStaticBatchStats),
        DEVICE_SLOT(GfxDevice, BeginDynamicBatching),
        DEVICE_SLOT(GfxDevice, DynamicBatchMesh),
        DEVICE_SLOT(GfxDevice, EndDynamicBatching),
        DEVICE_SLOT(GfxDevice, AddDynamicBatchStats),
        DEVICE_SLOT(GfxDevice, AddSetPassCall),
        DEVICE_SLOT(GfxDevice, ReleaseSharedMeshData),
        DEVICE_SLOT(GfxDevice, ReleaseSharedTextureData),
        DEVICE_SLOT(GfxDevice, ReleaseAsyncCommandArg),
        DEVICE_SLOT(GfxDevice, CreateGPUSkinPoseBuffer),
        DEVICE_SLOT(GfxDevice, DeleteGPUSkinPoseBuffer),
        DEVICE_SLOT(GfxDevice, UpdateSkinPoseBuffer),
        DEVICE_SLOT(GfxDevice, SkinOnGPU),
        DEVICE_SLOT(GfxDevice, SetRenderTargets),
        DEVICE_SLOT(GfxDevice, CreateRenderColorSurface),
        DEVICE_SLOT(GfxDevice, CreateRenderDepthSurface),
        DEVICE_SLOT(GfxDevice, DestroyRenderSurface),
        DEVICE_SLOT(GfxDevice, ResolveColorSurface),
        DEVICE_SLOT(GfxDevice, ResolveDepthIntoTexture),
        DEVICE_SLOT(GfxDevice, DiscardContents),
        DEVICE_SLOT(GfxDevice, ResetActiveSurfaceStates),
        DEVICE_SLOT(GfxDevice, ResetSurfaceState),
        DEVICE_SLOT(GfxDevice, GetActiveRenderColorSurface),
        DEVICE_SLOT(GfxDevice, GetActiveRenderDepthSurface),
        DEVICE_SLOT(GfxDevice, GetActiveRenderTargetCount),
        DEVICE_SLOT(GfxDevice, GetCurrentTargetWidth),
        DEVICE_SLOT(GfxDevice, GetCurrentTargetHeight),
        DEVICE_SLOT(GfxDevice, GetBackBufferColorSurface),
        DEVICE_SLOT(GfxDevice, GetBackBufferDepthSurface),
        DEVICE_SLOT(GfxDevice, SetBackBufferColorDepthSurface),
        DEVICE_SLOT(GfxDevice, RenderSurfaceStructSize),
        DEVICE_SLOT(GfxDevice, AllocRenderSurface),
        DEVICE_SLOT(GfxDevice, DeallocRenderSurface),
        DEVICE_SLOT(GfxDevice, CreateColorSurfacePlatform),
        DEVICE_SLOT(GfxDevice, CreateDepthSurfacePlatform),
        DEVICE_SLOT(GfxDevice, DestroyRenderSurfacePlatform),
        DEVICE_SLOT(GfxDevice, CopyRenderSurfaceDesc),
        DEVICE_SLOT(GfxDevice, IsRenderTargetSizeSupported),
        DEVICE_SLOT(GfxDevice, SetRenderSurfaceParams),
        DEVICE_SLOT(GfxDevice, CreateTextureID),
        DEVICE_SLOT(GfxDevice, FreeTextureID),
        DEVICE_SLOT(GfxDevice, RegisterNativeTexture),
        DEVICE_SLOT(GfxDevice, UnregisterNativeTexture),
        DEVICE_SLOT(GfxDevice, UploadTexture2D),
        DEVICE_SLOT(GfxDevice, UploadTextureSubData2D),
        DEVICE_SLOT(GfxDevice, UploadTextureCube),
        DEVICE_SLOT(GfxDevice, UploadTexture3D),
        DEVICE_SLOT(GfxDevice, DeleteTexture),
        DEVICE_SLOT(GfxDevice, CreateSparseTexture),
        DEVICE_SLOT(GfxDevice, UploadSparseTextureTile),
        DEVICE_SLOT(GfxDevice, HasDelayedFrameStats),
        DEVICE_SLOT(GfxDevice, BeginFrame),
        DEVICE_SLOT(GfxDevice, EndFrame),
        DEVICE_SLOT(GfxDevice, PresentFrame),
        DEVICE_SLOT(GfxDevice, PresentFrameForDisplay),
        DEVICE_SLOT(GfxDevice, EndDynamicVBOFrame),
        DEVICE_SLOT(GfxDevice, IsValidState),
        DEVICE_SLOT(GfxDevice, HandleInvalidState),
        DEVICE_SLOT(GfxDevice, NoOpHookB),
        DEVICE_SLOT(GfxDevice, FinishRendering),
        DEVICE_SLOT(GfxDevice, InsertCPUFence),
        DEVICE_SLOT(GfxDevice, GetNextCPUFence),
        DEVICE_SLOT(GfxDevice, WaitOnCPUFence),
        DEVICE_SLOT(GfxDevice, MakeContextCurrent),
        DEVICE_SLOT(GfxDevice, ReleaseContext),
        DEVICE_SLOT(GfxDevice, ImmediateShape),
        DEVICE_SLOT(GfxDevice, ImmediateVertex),
        DEVICE_SLOT(GfxDevice, ImmediateNormal),
        DEVICE_SLOT(GfxDevice, ImmediateColor),
        DEVICE_SLOT(GfxDevice, ImmediateTexCoordAll),
        DEVICE_SLOT(GfxDevice, ImmediateTexCoord),
        DEVICE_SLOT(GfxDevice, ImmediateBegin),
        DEVICE_SLOT(GfxDevice, ImmediateEnd),
        DEVICE_SLOT(GfxDevice, CaptureScreenshot),
        DEVICE_SLOT(GfxDevice, ReadbackImage),
        DEVICE_SLOT(GfxDevice, GrabIntoRenderTexture),
        DEVICE_SLOT(GfxDevice, BeforeDrawCall),
        DEVICE_SLOT(GfxDevice, NoOpHookA),
        DEVICE_SLOT(GfxDevice, SetActiveContext),
        DEVICE_SLOT(GfxDevice, ResetFrameStats),
        DEVICE_SLOT(GfxDevice, BeginFrameStats),
        DEVICE_SLOT(GfxDevice, EndFrameStats),
        DEVICE_SLOT(GfxDevice, SaveStats),
        DEVICE_SLOT(GfxDevice, RestoreStats),
        DEVICE_SLOT(GfxDevice, CollectRenderThreadStats),
        DEVICE_SLOT(GfxDevice, SetGlobalDepthBias),
        DEVICE_SLOT(GfxDevice, SetTextureName),
        DEVICE_SLOT(GfxDevice, SetRenderSurfaceName),
        DEVICE_SLOT(GfxDevice, SetBufferName),
        DEVICE_SLOT(GfxDevice, SetGpuProgramName),
        DEVICE_SLOT(GfxDevice, ResetDynamicResources),
        DEVICE_SLOT(GfxDevice, FlushCommands),
        DEVICE_SLOT(GfxDevice, GetDefaultRenderTextureFormat),
        DEVICE_SLOT(GfxDevice, GetDefaultHDRRenderTextureFormat),
        DEVICE_SLOT(GfxDevice, GetNativeDevicePointer),
        DEVICE_SLOT(GfxDevice, GetNativeTexturePointer),
        DEVICE_SLOT(GfxDevice, IssuePluginEvent),
        DEVICE_SLOT(GfxDevice, IssuePluginEventWithCallback),
        DEVICE_SLOT(GfxDevice, CreateComputeBufferID),
        DEVICE_SLOT(GfxDevice, FreeComputeBufferID),
        DEVICE_SLOT(GfxDevice, SetComputeBufferData),
        DEVICE_SLOT(GfxDevice, GetComputeBufferData),
        DEVICE_SLOT(GfxDevice, CopyComputeBufferCount),
        DEVICE_SLOT(GfxDevice, SetRandomWriteTargetTexture),
        DEVICE_SLOT(GfxDevice, SetRandomWriteTargetBuffer),
        DEVICE_SLOT(GfxDevice, ClearRandomWriteTargets),
        DEVICE_SLOT(GfxDevice, HasRandomWriteTargets),
        DEVICE_SLOT(GfxDevice, CreateComputeProgram),
        DEVICE_SLOT(GfxDevice, DestroyComputeProgram),
        DEVICE_SLOT(GfxDevice, ResolveComputeProgramResources),
        DEVICE_SLOT(GfxDevice, CreateComputeConstantBuffers),
        DEVICE_SLOT(GfxDevice, DestroyComputeConstantBuffers),
        DEVICE_SLOT(GfxDevice, CreateComputeBuffer),
        DEVICE_SLOT(GfxDevice, DestroyComputeBuffer),
        DEVICE_SLOT(GfxDevice, SetComputeUniformParam),
        DEVICE_SLOT(GfxDevice, UpdateComputeConstantBuffers),
        DEVICE_SLOT(GfxDevice, UpdateComputeResources),
        DEVICE_SLOT(GfxDevice, PrepareComputeProgram),
        DEVICE_SLOT(GfxDevice, DispatchComputeProgram),
        DEVICE_SLOT(GfxDevice, DrawNullGeometry),
        DEVICE_SLOT(GfxDevice, DrawNullGeometryIndirect),
        DEVICE_SLOT(GfxDevice, SetStereoTarget),
        DEVICE_SLOT(GfxDevice, VRDeviceHookA),
        DEVICE_SLOT(GfxDevice, VRDeviceHookB),
        DEVICE_SLOT(GfxDevice, VRDeviceHookC),
        DEVICE_SLOT(GfxDevice, AlwaysTrueQuery),
        DEVICE_SLOT(GfxDevice, GetTargetPoolKey),
        DEVICE_SLOT(GfxDevice, AlwaysFalseQuery),
        DEVICE_SLOT(GfxDevice, SetActiveDisplay),
        DEVICE_SLOT(GfxDevice, ProcessAsyncUploads),
        DEVICE_SLOT(GfxDevice, SyncAsyncUpload),
        DEVICE_SLOT(GfxDevice, CopyBuiltinParamsFrom),
        DEVICE_SLOT(GfxDevice, ExecuteAsync),
        DEVICE_SLOT(GfxDevice, CreateDynamicVBO),
        DEVICE_SLOT(GfxThreadableDevice, ThreadableNoOpHook),
        DEVICE_SLOT(GfxThreadableDevice, SetShadersThreadable),
        DEVICE_SLOT(GfxThreadableDevice, Init),
        DEVICE_SLOT(GfxThreadableDevice, GetDefaultFramebuffer),
        DEVICE_SLOT(GfxThreadableDevice, SetLineSmoothing),
    };
    // In this ABI a virtual destructor takes two table entries, one that destroys the object and
    // one that also frees its memory. C++ does not allow taking the address of a destructor, so
    // those two cannot have rows and are subtracted. This is an assertion, so a missing or surplus
    // row ends the test before any slot is compared. It compares totals only: a row listed twice
    // could hide one left out.
    ASSERT_EQ(std::size(slots), size_t(kGfxThreadableDeviceSlotCount - 2)) << "every slot but the two destructors";
    // Expectations let the loop run on after a mismatch, so one run names all the misplaced
    // operations. A shift in the middle of the class shows up as a group of names whose slots are
    // off by the same amount.
    for (const VirtualSlot& slot : slots)
        EXPECT_EQ(slot.slot, slot.expected) << slot.name;
}

#undef DEVICE_SLOT
