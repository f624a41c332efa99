// A forward camera's depth texture drawn on Mesa through the OpenGL ES device: a plane whose own
// colour is the camera depth texture under each pixel, so reading the frame back reads the depth
// the depth pass wrote.
#include "Platform/GLContext/DriverLeakScope.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/RenderLoops/Tests/MesaFrameReadBack.h"
#include "Runtime/RenderLoops/Tests/ShadowBoxRenderer.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderBufferManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A forward pass showing the camera depth texture under the pixel in red, and a plain caster.
std::string DepthViewShader(const char* name)
{
    // Both passes use this one vertex program, so the caster and the forward pass cover the same
    // pixels at the same depth.
    const std::string vertex = "uniform highp mat4 glstate_matrix_mvp;\nin highp vec4 in_POSITION0;\n"
                               "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n";
    // gl_FragCoord sits on pixel centres, so in a texture 100 wide pixel 10 samples at 10.5 / 100
    // = 0.105, the centre of its own texel. That holds only while the depth texture has the
    // frame's size. The sampler is declared highp because GL ES samples a sampler2D at lowp by
    // default, too coarse for depth.
    const std::string show = "precision highp float;\nuniform highp sampler2D _CameraDepthTexture;\nout vec4 color;\n"
                             "void main() { vec2 uv = gl_FragCoord.xy / vec2(textureSize(_CameraDepthTexture, 0));\n"
                             "color = vec4(texture(_CameraDepthTexture, uv).r, 0.0, 0.0, 1.0); }\n";
    const std::string black = "precision mediump float;\nout vec4 color;\nvoid main() { color = vec4(0.0); }\n";
    return std::string("Shader \"") + name + "\" { SubShader { "
        + ShadowTestPass("\"LightMode\" = \"ForwardBase\"", ShadowTestSubProgram(nullptr, vertex, show))
        + ShadowTestPass("\"LightMode\" = \"ShadowCaster\"", ShadowTestSubProgram(nullptr, vertex, black))
        + "} Fallback Off }";
}

// A camera at (0, 6, -8) looking down at a 10 x 10 plane, near 3 and far 20 so that depths
// spread over the byte.
class DepthTextureOnMesa : public CameraTest
{
protected:
    // A skip returns with m_Device still null, which is how TearDown knows that nothing was made
    // on the GL ES device. Pooled buffers are dropped before the swap because they belong to the
    // device that created them.
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Pool.emplace();
        GetRenderBufferManager().DestroyAll();
        if (!m_Swap.Install())
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        m_Device = m_Swap.Get();
        ASSERT_NE(m_Device, nullptr);
        m_Camera = &MakeCamera("depth", Vector3f(0, 6, -8));
        // 0.6435 radians is atan(6 / 8), so the view axis runs from (0, 6, -8) through the origin,
        // 10 units away.
        m_Camera->GetGameObject().GetTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.6435f));
        m_Camera->SetNear(3.0f);
        m_Camera->SetFar(20.0f);
        m_Camera->SetDepthTextureMode(1);
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        // The background has no red, so a sample that misses the plane reads 0 and cannot pass for
        // a cleared depth, which reads 255.
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        auto* shader = static_cast<Shader*>(ProduceObjectOfClass<Shader>(kMemShader, kCreateObjectDefault));
        Object::AssignNewInstanceID(shader);
        shader->SetScript(CoreString(DepthViewShader("Test/DepthView").c_str()));
        m_Objects.push_back(shader);
        m_Material = Radir::Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(m_Material);
        // The box's centre is 0.05 below zero and its half height is 0.05, so the top face lies at
        // y = 0, where the tests take their sample points.
        m_Plane = std::make_unique<ShadowBoxRenderer>(
            *m_Device, m_Material->GetInstanceID(), Vector3f(0, -0.05f, 0), Vector3f(5, 0.05f, 5));
    }
    // The renderer, the objects and the pooled buffers go while the GL ES device is still
    // installed; only then is the swap undone.
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            m_Plane.reset();
            for (Object* object : m_Objects)
                DestroyObjectNow(object);
            GetRenderBufferManager().DestroyAll();
        }
        m_Swap.Remove();
        m_Pool.reset();
        CameraTest::TearDown();
    }
    // Renders the camera as its own render call does, with the plane as its only visible node.
    std::vector<uint32_t> RenderAndReadBack()
    {
        SceneNode sceneNode;
        sceneNode.renderer = m_Plane.get();
        AABB bounds = m_Plane->GetWorldAABB();
        CullingOutput output;
        output.renderingPath = 1;
        output.culled = true;
        // The list borrows the addresses of two locals, so both must outlive the render call
        // below.
        output.sceneCullParameters.nodeLists[kCullingDynamicNodes] = {&bounds, &sceneNode, 1};
        VisibleNode node;
        node.worldBounds = bounds;
        node.renderer = m_Plane.get();
        output.visibleNodes.push_back(node);
        // Two equal offsets bracket an empty range: the one visible node has no lights.
        output.objectLights.offsets.push_back(0);
        output.objectLights.offsets.push_back(0);
        Camera::Render(*m_Camera, output, GetDefaultPassContext(), nullptr, kRenderFlagSetTarget);

        return ReadBackFrameGLES(*m_Device);
    }
    int RedAt(const std::vector<uint32_t>& pixels, const Vector3f& world) const
    {
        return RedAtWorldPoint(pixels, *m_Camera, world);
    }

    // Declared first, so it is built before and destroyed after all the other members, the device
    // swap included.
    DriverLeakScope m_Driver;
    GLESTestDeviceSwap m_Swap;
    GfxDeviceGLES* m_Device = nullptr;
    std::optional<TestTemporaryPool> m_Pool;
    Camera* m_Camera = nullptr;
    std::vector<Object*> m_Objects;
    Radir::Material* m_Material = nullptr;
    std::unique_ptr<ShadowBoxRenderer> m_Plane;
};
} // namespace

TEST_F(DepthTextureOnMesa, OpaqueObjectsAreInTheDepthTextureAndTransparentOnesAreNot)
{
    const std::vector<uint32_t> opaque = RenderAndReadBack();
    // The view axis is (0, -0.6, 0.8), so this point lies 6 x 0.6 + 5 x 0.8 = 7.6 in front of the
    // camera. Its window depth is 20 / 17 x (1 - 3 / 7.6), about 0.71, or a red byte near 181.
    const int nearRed = RedAt(opaque, Vector3f(0, 0, -3));
    const int farRed = RedAt(opaque, Vector3f(0, 0, 3));
    // Window depths of view distances near 7.6 and 12.2 between planes 3 and 20: about 0.70 and 0.89.
    EXPECT_GT(nearRed, 150);
    EXPECT_LT(nearRed, 200);
    EXPECT_GT(farRed, nearRed + 20) << "farther parts of the plane are deeper";
    EXPECT_LT(farRed, 245) << "the plane's own depth, not the cleared 1";

    // Only the queue changes between the two renders, so a different result can come from nothing
    // else.
    m_Material->SetCustomRenderQueue(3000);
    const std::vector<uint32_t> transparent = RenderAndReadBack();
    // A value of 255 shows two things at once: the forward pass still drew the plane, since the
    // background's red is 0, and the depth it sampled there was the cleared 1.
    EXPECT_EQ(RedAt(transparent, Vector3f(0, 0, -3)), 255) << "a queue-3000 material leaves the texture cleared";
    EXPECT_EQ(RedAt(transparent, Vector3f(0, 0, 3)), 255);
}
