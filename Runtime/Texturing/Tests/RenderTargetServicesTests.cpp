/*
 * Checks how the rest of the engine reaches render targets: texture slots in a shader sheet, the
 * screen manager's low-resolution blit texture, pooled temporary buffers, the player loop's cursor
 * services and calls made from scripts. Where the engine has an indirect way in, such as a
 * callback, a service pointer or a call looked up by name, the test uses it and then reads the
 * effect from the object behind it. The tests share the global device, screen manager and buffer
 * pool, so whatever a test puts into them has to come out again before it ends.
 */
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/TextureIdMap.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Texturing/LowerResBlitTexture.h"
#include "Runtime/Texturing/RenderBuffer.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTextureBindingCalls.h"
#include "Runtime/Texturing/Tests/RenderTargetTestSupport.h"
#include "Runtime/Texturing/TextureShaderInfo.h"

#include <gtest/gtest.h>

namespace
{
// Records the cursor calls the player's pause and quit make.
class CursorScreenManager : public FixedScreenManager
{
public:
    void SetCursorVisible(bool visible) override { cursorVisible = visible; }
    void SetCursorLock(bool locked) override { cursorLocked = locked; }
    // Both flags start as the opposite of what quitting must leave, so a call that never arrives
    // fails the test.
    bool cursorVisible = false;
    bool cursorLocked = true;
};

// The cast is unchecked: Function has to match the signature the call was registered with. Callers
// assert that the result is not null before they use it.
template<class Function> Function ServicesCall(const char* name)
{
    return reinterpret_cast<Function>(managed::InternalCalls::Resolve(name));
}
} // namespace

TEST_F(RenderTargetTest, TextureUnitsAreSetWithUnitScaleAndNoOffset)
{
    RenderTexture* texture = MakeTexture(64, 32);
    ShaderPropertySheet sheet(kMemShader);
    int32_t name = -1;
    FastPropertyName::Init(name, "_ServicesUnit");
    // Scale 3 and offset 0.5 go in first, so the unit values expected below can only come from
    // SetTextureUnitScaleOffset.
    sheet.SetTextureScaleOffset(name, 3, 3, 0.5f, 0.5f);
    SetTextureUnitScaleOffset(sheet, name, *texture);
    const TexEnvData slot = sheet.GetTexEnvData(sheet.FindTexture(name));
    EXPECT_EQ(slot.textureID, texture->GetTextureID());
    EXPECT_EQ(sheet.GetVector(slot.scaleOffsetIndex), Vector4f(1, 1, 0, 0));
    // The texel-size vector holds 1/width, 1/height, width, height, here for 64 by 32.
    EXPECT_EQ(sheet.GetVector(slot.texelSizeIndex), Vector4f(1.0f / 64, 1.0f / 32, 64, 32));
}

TEST_F(RenderTargetTest, TheLowerResolutionBlitTextureIsMadeOnceAndForgetsTheHostsId)
{
    // The map is global and may already exist from earlier work, and the Insert below needs one.
    if (GetTextureIdMap() == nullptr)
        CreateTextureIdMap();
    LowerResBlitTexture& blit = m_Screen.GetLowerResBlitTexture();
    EXPECT_EQ(&m_Screen.GetLowerResBlitTexture(), &blit);
    EXPECT_EQ(blit.GetHideFlags(), 61);
    EXPECT_EQ(blit.GetDimension(), kTexDim2D);
    blit.SetSize(320, 180);
    EXPECT_EQ(blit.GetDataWidth(), 320);
    EXPECT_FLOAT_EQ(blit.GetTexelSizeX(), 1.0f / 320);
    const int32_t hostID = device().CreateTextureID();
    blit.SetTextureID(hostID);
    // Only the address matters: it is a non-null value for the map to hold and is never read
    // through.
    static int s_HostSurface;
    ASSERT_TRUE(GetTextureIdMap()->Insert(hostID, &s_HostSurface).second);
    ImageReference image;
    EXPECT_FALSE(blit.ExtractImage(image, 0));
    // Destroying the texture has to drop the map entry for the host's id, but the id itself stays
    // the host's, which is why the test frees it at the end.
    DestroyObjectNow(&blit);
    EXPECT_EQ(GetTextureIdMap()->Find(hostID), nullptr);
    // The engine destroyed it with the other objects: the next request makes a new one.
    EXPECT_EQ(m_Screen.GetLowerResBlitTexture().GetDataWidth(), 0);
    // The replacement made by the request above is destroyed too, so that it does not outlive the
    // test.
    DestroyObjectNow(&m_Screen.GetLowerResBlitTexture());
    device().FreeTextureID(hostID);
}

TEST_F(RenderTargetTest, EngineCleanUpDestroysEveryPooledTexture)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* taken = pool.GetTempBuffer(32, 32, 0, 0, 0);
    RenderTexture* returned = pool.GetTempBuffer(16, 16, 0, 0, 0);
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(returned, nullptr);
    // The ids are noted now because the pointers dangle after the clean-up; looking an id up is
    // then the way to ask whether its object still exists.
    const InstanceID takenID = taken->GetInstanceID();
    const InstanceID returnedID = returned->GetInstanceID();
    // One buffer goes back and the other stays taken, so the clean-up has to empty both the free
    // and the taken side of the pool.
    pool.ReleaseTempBuffer(returned);
    GetGlobalCallbacks().engineCleanupStarted.Invoke();
    EXPECT_EQ(Object::IDToPointer(takenID), nullptr);
    EXPECT_EQ(Object::IDToPointer(returnedID), nullptr);
    EXPECT_EQ(pool.GetTakenCount(), 0);
    EXPECT_EQ(pool.GetFreeCount(), 0);
}

TEST_F(RenderTargetTest, PauseAndQuitReachTheScreensCursor)
{
    CursorScreenManager screen;
    SetScreenManager(&screen);
    const PlayerLoopServices& services = GetPlayerLoopServices();
    ASSERT_NE(services.setCursorInsideWindow, nullptr);
    services.setCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    EXPECT_TRUE(screen.cursorVisible);
    // Set back by hand, so that the check after clearCursorFlags can tell whether that call
    // touches the visibility.
    screen.cursorVisible = false;
    services.clearCursorFlags();
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    EXPECT_FALSE(screen.GetAllowCursorLock());
    EXPECT_FALSE(screen.cursorVisible) << "pausing leaves the cursor as it is";
    services.releaseCursorOnQuit();
    EXPECT_TRUE(screen.cursorVisible);
    EXPECT_FALSE(screen.cursorLocked);
    // The global pointer refers to a local object, so the fixture's screen goes back before this
    // one leaves scope.
    SetScreenManager(&m_Screen);
}

TEST_F(RenderTargetTest, ScriptCallsSetTargetsAndReadTheScreen)
{
    // Registration has to come before the lookups by name.
    RegisterRenderTextureBindingCalls();
    auto screenWidth = ServicesCall<int32_t (*)()>("RadirEngine.Screen::get_width");
    ASSERT_NE(screenWidth, nullptr);
    EXPECT_EQ(screenWidth(), 640);
    auto setRT = ServicesCall<void (*)(const RenderBuffer*, const RenderBuffer*, int32_t, int32_t)>(
        "RadirEngine.Graphics::Internal_SetRTSimple");
    auto setNull = ServicesCall<void (*)()>("RadirEngine.Graphics::Internal_SetNullRT");
    ASSERT_NE(setRT, nullptr);
    ASSERT_NE(setNull, nullptr);
    RenderTexture* texture = MakeTexture(64, 64);
    ASSERT_TRUE(texture->Create());
    // The buffers are filled after Create, so they carry the surfaces it made together with the id
    // that leads back to the texture.
    const RenderBuffer color {texture->GetInstanceID(), texture->GetColorSurface()};
    const RenderBuffer depth {texture->GetInstanceID(), texture->GetDepthSurface()};
    setRT(&color, &depth, 0, -1);
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    setNull();
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}
