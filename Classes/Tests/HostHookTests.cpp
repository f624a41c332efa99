#include "Classes/Tests/ChildProcess.h"
#include "Classes/Tests/VideoTestSupport.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Player/CursorState.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Hooks of the lower layers that only the player's own start-up installs: each test starts the
// engine through the host on the sample data and runs the path that calls the hook.
namespace
{
std::vector<Texture2D*> LiveHostTextures()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(Texture2D::kClassID, objects, false);
    std::vector<Texture2D*> textures;
    for (Object* object : objects)
        textures.push_back(static_cast<Texture2D*>(object));
    return textures;
}

GLuint HookTextureGLName(const Texture& texture)
{
    return GLuint(reinterpret_cast<uintptr_t>(GetGfxDevice()->GetNativeTexturePointer(texture.GetTextureID())));
}

Camera* FirstHostCamera()
{
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindObjectsOfType(Camera::kClassID, cameras, false);
    return cameras.empty() ? nullptr : static_cast<Camera*>(cameras[0]);
}

int EndHookPlayer(int status)
{
    ShutdownPlayer(true);
    StopRuntime();
    return status;
}
} // namespace

TEST(HostHooks, GraphicsStartWarmsThePreloadedShadersAndAppliesTheDefaultCursorUntilCleanUp)
{
    const ChildResult run = RunOnSampleBundle(
        [](const std::string& bundle)
        {
            StartEngineThroughTheHost(bundle);
            if (GetPlayerLoopServices().warmUpPreloadedShaders == nullptr)
                return 2;
            const CursorState* cursor = GetCursorStatePtr();
            if (cursor == nullptr)
                return 3;
            if (!(cursor->GetDefaultCursorHotspot() == GetPlayerSettings().cursorHotspot))
                return 4;
            ShutdownPlayer(true);
            const bool freed = GetCursorStatePtr() == nullptr;
            StopRuntime();
            return freed ? 0 : 5;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

namespace
{
const char kHostGrabShader[] = "Shader \"Test/HostGrab\" { SubShader { GrabPass { } } Fallback Off }";
Shader* gGrabShader = nullptr;
int gGrabs = 0;
int gGrabsWithTexture = 0;

// Inside the player's camera render, as a material's pass would be applied.
void ApplyGrabPassInCameraRender(Camera&)
{
    ShaderPassContext context;
    ShaderDef::Pass& pass = *gGrabShader->GetRuntimeShader()->subShaders[0]->passes[0];
    ShaderDef::ApplyPass(pass, 0, nullptr, context, gGrabShader);
    int32_t grabTexture = -1;
    FastPropertyName::Init(grabTexture, "_GrabTexture");
    ++gGrabs;
    if (context.properties.FindTexture(grabTexture) >= 0)
        ++gGrabsWithTexture;
}
} // namespace

TEST(HostHooks, AGrabPassInAPlayerCameraRenderCopiesTheTarget)
{
    const ChildResult run = RunOnSampleBundle(
        [](const std::string& bundle)
        {
            StartEngineThroughTheHost(bundle);
            HostApiLoadFirstScene();
            gGrabShader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
            Object::AssignNewInstanceID(gGrabShader);
            gGrabShader->SetScript(CoreString(kHostGrabShader));
            if (!gGrabShader->IsSupported())
                return EndHookPlayer(2);
            GetGlobalCallbacks().cameraRender.Register(&ApplyGrabPassInCameraRender);
            for (int frame = 0; frame < 3; ++frame)
                RunPlayerLoopOrQuit(0);
            GetGlobalCallbacks().cameraRender.Unregister(&ApplyGrabPassInCameraRender);
            std::printf("grabs %d, with a texture %d\n", gGrabs, gGrabsWithTexture);
            if (gGrabs == 0)
                return EndHookPlayer(3);
            return EndHookPlayer(gGrabsWithTexture == gGrabs ? 0 : 4);
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

namespace
{
// The context is lost at the fourth validity check of the player loop; a real loss takes the GL
// objects with it, so the textures' GL names die here too.
int gTextureLossChecks = 0;
bool LoseTheContextAndItsTexturesOnce()
{
    if (++gTextureLossChecks != 4)
        return false;
    for (Texture2D* texture : LiveHostTextures())
    {
        const GLuint name = HookTextureGLName(*texture);
        VideoGl().DeleteTextures(1, &name);
    }
    return true;
}
} // namespace

TEST(HostHooks, TexturesAreUploadedAgainAfterALostContext)
{
    const ChildResult run = RunOnSampleBundle(
        [](const std::string& bundle)
        {
            StartEngineThroughTheHost(bundle);
            HostApiLoadFirstScene();
            SetGraphicsContextLostHook(&LoseTheContextAndItsTexturesOnce);
            for (int frame = 0; frame < 6; ++frame)
                RunPlayerLoopOrQuit(0);
            SetGraphicsContextLostHook(nullptr);
            if (gTextureLossChecks < 4)
                return EndHookPlayer(2);
            int live = 0;
            const std::vector<Texture2D*> textures = LiveHostTextures();
            for (Texture2D* texture : textures)
                live += VideoGl().IsTexture(HookTextureGLName(*texture)) == GL_TRUE ? 1 : 0;
            std::printf("live GL textures after the loss: %d of %zu\n", live, textures.size());
            if (textures.empty())
                return EndHookPlayer(3);
            return EndHookPlayer(live == int(textures.size()) ? 0 : 4);
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(HostHooks, AReleasedSurfaceSendsTheCamerasRenderingIntoItBackToTheScreen)
{
    const ChildResult run = RunOnSampleBundle(
        [](const std::string& bundle)
        {
            StartEngineThroughTheHost(bundle);
            HostApiLoadFirstScene();
            Camera* camera = FirstHostCamera();
            if (camera == nullptr)
                return EndHookPlayer(2);
            auto* texture = static_cast<RenderTexture*>(
                Object::CreateByClassID(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
            texture->SetWidth(64);
            texture->SetHeight(32);
            if (!texture->Create())
                return EndHookPlayer(3);
            // One case by the colour surface, one by the depth surface; another surface keeps it.
            struct Case
            {
                bool byColor;
                bool byDepth;
                bool released;
            };
            int status = 0;
            for (const Case c : {Case {true, false, true}, Case {false, true, true}, Case {false, false, false}})
            {
                camera->SetTargetTexture(texture);
                RenderSurfaceBase* other = GetGfxDevice()->GetBackBufferColorSurface();
                HostApiReleaseSurfaceFromCameras(c.byColor ? texture->GetColorSurface() : other,
                    c.byDepth ? texture->GetDepthSurface() : nullptr);
                const bool released = camera->GetTargetTexture() == nullptr;
                std::printf("by colour %d, by depth %d: released %d\n", int(c.byColor), int(c.byDepth), int(released));
                if (released != c.released)
                    status = 4;
            }
            camera->SetTargetTexture(nullptr);
            DestroyObjectNow(texture);
            return EndHookPlayer(status);
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
