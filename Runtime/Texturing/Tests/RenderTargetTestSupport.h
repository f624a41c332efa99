/*
 * Provides the surroundings for the render-target tests: a screen of fixed size, and a fixture
 * that raises the device's limits and gives it a 640 by 360 back buffer. SetUp makes the
 * back-buffer records the active targets, MakeTexture hands out textures that are loaded but not
 * yet created, and TearDown destroys those still alive before it takes the records and the screen
 * away. Tests adjust the global caps after SetUp to switch single abilities on or off.
 */
#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <new>

// A screen of a fixed size, as a host's subclass would report it.
class FixedScreenManager : public ScreenManager
{
public:
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int width = 640;
    int height = 360;
    int resolutionsSet = 0;
    bool SetResolutionNow(int newWidth, int newHeight, bool, int) override
    {
        ++resolutionsSet;
        width = newWidth;
        height = newHeight;
        return true;
    }
};

// A device that renders to textures up to 2048 pixels a side, with a back buffer, a screen
// manager and every render-texture format; textures made here are destroyed at the end.
class RenderTargetTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.supportsRenderTextures = true;
        caps.maxRenderTextureSize = 2048;
        // With 2 a size such as 640 by 480 can be created; with 0 Create refuses sizes that are
        // not powers of two.
        caps.npotRenderTextureSupport = 2;
        caps.supportsMipmappedRenderTextures = true;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        m_BackColor.isBackBuffer = m_BackDepth.isBackBuffer = true;
        m_BackColor.isColor = true;
        m_BackColor.width = m_BackDepth.width = 640;
        m_BackColor.height = m_BackDepth.height = 360;
        device().SetBackBufferRecords(&m_BackColor, &m_BackDepth);
        device().activeSetup = RenderTargetSetup();
        device().activeSetup.color[0] = &m_BackColor;
        device().activeSetup.depthSurface = &m_BackDepth;
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        // A test may have destroyed a texture itself, so the old pointer is only compared with
        // what its id finds now and is not followed unless they match.
        for (size_t i = 0; i < m_Textures.size(); ++i)
            if (Object::IDToPointer(m_TextureIDs[i]) == m_Textures[i])
                DestroyObjectNow(m_Textures[i]);
        // The device must let go of the back-buffer records, which are members of this fixture and
        // end with it.
        device().activeSetup = RenderTargetSetup();
        device().SetBackBufferRecords(nullptr, nullptr);
        SetScreenManager(nullptr);
        TextureDeviceTest::TearDown();
    }

    RenderTexture* MakeTexture(int width, int height)
    {
        void* memory = MallocLabeled(sizeof(RenderTexture), alignof(RenderTexture), kMemTexture, 0, __FILE_NAME__,
            __LINE__);
        auto* texture = new (memory) RenderTexture(kMemTexture, kCreateObjectDefault);
        Object::AssignNewInstanceID(texture);
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        // Loading comes after the sizes are set because it clamps them: a width of 0 becomes 1. A
        // test that needs a bad size has to set it again on the returned texture.
        texture->OnAfterLoad(kAwakeNewObject);
        Keep(texture);
        return texture;
    }
    void Keep(RenderTexture* texture)
    {
        m_Textures.push_back(texture);
        m_TextureIDs.push_back(texture->GetInstanceID());
    }

    RenderSurfaceBase m_BackColor {};
    RenderSurfaceBase m_BackDepth {};
    FixedScreenManager m_Screen;
    std::vector<RenderTexture*> m_Textures;
    // Runs parallel to m_Textures: the same index means the same texture, so add to both through
    // Keep.
    std::vector<int32_t> m_TextureIDs;
};
