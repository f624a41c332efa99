// The built-in point-light volume drawn on Mesa through the OpenGL ES device over a floor, as the
// deferred lights draw it: the marking draw leaves stencil bit 4 set exactly where the floor lies
// inside the volume, and the near-crossing form (front faces culled, depth greater) covers the
// floor inside and in front of it but never the empty background.
#include "Platform/GLContext/GLContext.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/GenericDynamicVBO.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/RenderLoops/DeferredLightPasses.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/Tests/SampleDataOnMesa.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using SampleVolumesOnMesa = SampleDataOnMesaTest;

// One pass in a flat colour, its states left to the caller.
std::string FlatShader(const char* name, const char* rgb)
{
    // One text serves both stages, with VERTEX and FRAGMENT choosing the part to compile. `rgb` is
    // pasted into the vec4, so it must be three comma-separated numbers: "0.0, 0.0, 1.0" becomes
    // vec4(0.0, 0.0, 1.0, 1.0).
    const std::string text = std::string("#version 300 es\n#ifdef VERTEX\n")
        + "uniform highp mat4 glstate_matrix_mvp;\nin highp vec4 in_POSITION0;\n"
          "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n#ifdef FRAGMENT\n"
          "precision mediump float;\nout vec4 color;\nvoid main() { color = vec4("
        + rgb + ", 1.0); }\n#endif\n";
    // The text sits between double quotes, so the GLSL must not contain one itself.
    const std::string sub = "SubProgram \"gles3 \" { \"" + text + "\" } ";
    // With Fallback Off no other shader steps in if this one cannot be used.
    return std::string("Shader \"") + name + "\" { SubShader { Pass { Program \"vp\" { " + sub + "} Program \"fp\" { "
        + sub + "} } } Fallback Off }";
}

// Scales first and then moves: a point p ends up at p * scale + position. There is no rotation.
Matrix4x4f Translated(const Vector3f& position, const Vector3f& scale)
{
    Matrix4x4f matrix;
    matrix.SetScale(scale);
    matrix.Get(0, 3) = position.x;
    matrix.Get(1, 3) = position.y;
    matrix.Get(2, 3) = position.z;
    return matrix;
}

// The camera and target size that the draws and the pixel lookups share, so a world point is
// looked up where the device drew it. All four fields must be set before Pixel is called.
struct Scene
{
    Matrix4x4f view;
    Matrix4x4f projection;
    int width = 0;
    int height = 0;

    // The pixel of a world point, bottom row first.
    size_t Pixel(const Vector3f& world) const
    {
        Matrix4x4f viewProjection;
        MultiplyMatrices4x4(projection, view, viewProjection);
        // The matrix is stored column by column, so m[12] to m[15] hold the translation column.
        // Clip z is left out because the pixel does not depend on it.
        const float* m = viewProjection.m_Data;
        const float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
        const float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
        const float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
        // Dividing by w gives -1 to 1 across the screen, which is mapped to 0 to width: at width
        // 640, x / w = 0.25 gives 0.625 * 640 = 400. Nothing is clamped, so the point must lie in
        // front of the camera and inside the view.
        const int px = int((x / w * 0.5f + 0.5f) * float(width));
        const int py = int((y / w * 0.5f + 0.5f) * float(height));
        return size_t(py) * size_t(width) + size_t(px);
    }
};
} // namespace

TEST_F(SampleVolumesOnMesa, TheMarkedStencilAndTheDepthGreaterVolumeCoverTheFloorInsideTheLight)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    const std::string folder = m_Root + "/Data";
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    SetDynamicVBOCreator(&GenericDynamicVBO::Create);
    GfxDevice* device = StartDevice();
    ASSERT_NE(device, nullptr);
    const GLEntryPointsGLES& gl = GL(device);
    {
        SampleDataSession session(folder.c_str());
        UseDefaultResources(folder);
        Mesh* sphere = GetBuiltinResourceManager().GetResource<Mesh>("icosphere.fbx");
        Mesh* cube = GetBuiltinResourceManager().GetResource<Mesh>("Cube.fbx");
        ASSERT_NE(sphere, nullptr);
        ASSERT_NE(cube, nullptr);
        std::vector<Object*> made;
        // Makes a shader from generated text and a material on it. The materials are not made
        // through the session, so they are noted in `made` for the clean-up at the end.
        const auto material = [&](const char* name, const char* rgb)
        {
            Shader* shader = session.Create<Shader>();
            shader->SetScript(CoreString(FlatShader(name, rgb).c_str()));
            Radir::Material* result = Radir::Material::CreateMaterial(*shader, 0);
            made.push_back(result);
            return result;
        };
        Radir::Material* floorMaterial = material("Test/Floor", "0.0, 0.0, 1.0");
        Radir::Material* markMaterial = material("Test/Mark", "1.0, 1.0, 1.0");

        // A camera at (0, 6, -8) looking down at the origin, a floor at y 0 and a light of range
        // 2 on it.
        Scene scene;
        scene.width = GetMasterBackBufferWidthGLES();
        scene.height = GetMasterBackBufferHeightGLES();
        Matrix4x4f cameraToWorld;
        // 0.6435 radians is atan(6 / 8), the tilt that aims the camera at the origin, 10 units
        // away.
        cameraToWorld.SetTRS(Vector3f(0, 6, -8), AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.6435f), Vector3f(1, 1, 1));
        Matrix4x4f worldToCamera;
        ASSERT_TRUE(InvertMatrixAffine(cameraToWorld, worldToCamera));
        // The camera looks along its own +z while the projection expects -z ahead, so z is
        // negated: the origin, at z 10 before the camera, gets view z -10.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(flip, worldToCamera, scene.view);
        scene.projection.SetPerspective(60.0f, float(scene.width) / float(scene.height), 1.0f, 40.0f);
        // The cube reaches 0.5 from its centre, so a height of 0.1 moved down by 0.05 puts the top
        // face at y = 0.5 * 0.1 - 0.05 = 0.
        const Matrix4x4f floor = Translated(Vector3f(0, -0.05f, 0), Vector3f(20, 0.1f, 20));
        const Matrix4x4f light = Translated(Vector3f(0, 0, 0), Vector3f(2, 2, 2));

        ShaderPassContext& globals = GetDefaultPassContext();
        // Clears colour, depth and stencil as well as drawing, so both halves of the test start
        // from the same frame and no mark of the first reaches the second.
        const auto drawFloor = [&]
        {
            device->SetViewport(RectInt {0, 0, scene.width, scene.height});
            device->SetViewMatrix(scene.view);
            device->SetProjectionMatrix(scene.projection);
            device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, globals);
            if (const VertexChannelBinding* channels = floorMaterial->SetPass(0, globals, 0))
                DrawMeshWithMatrix(*channels, *cube, floor, 0);
        };
        const auto read = [&]
        {
            std::vector<uint32_t> pixels(size_t(scene.width) * size_t(scene.height));
            gl.glReadPixels(0, 0, scene.width, scene.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        const Vector3f centre(0, 0, 0);
        // 4 units from the light's centre and so beyond its range of 2.
        const Vector3f outside(4.0f, 0, 0);
        // 2.5 units from the centre, on the camera's side. The line of sight through it enters the
        // sphere only below the floor, so both sphere faces are hidden there.
        const Vector3f inFront(0, 0, -2.5f);
        // Seen over the floor's far edge at z 10. It lies about 29 degrees above the camera's
        // axis, just within the 30 that the 60 degree view allows; a higher point would leave the
        // frame.
        const Vector3f sky(0, 3.5f, 10.0f);
        const uint32_t white = 0xFFFFFFFFu;
        // Each pixel is read as one little-endian number, so the bytes R, G, B, A run from lowest
        // to highest: 0, 0, 255, 255 becomes 0xFFFF0000.
        const uint32_t blue = 0xFFFF0000u;
        const uint32_t black = 0xFF000000u;

        // The marking draw, then white where bit 4 ended up set.
        drawFloor();
        // SetPass applies the pass's own states, so the state calls have to follow it.
        const VertexChannelBinding* channels = markMaterial->SetPass(0, globals, 0);
        ASSERT_NE(channels, nullptr);
        BlendStateDesc noColour;
        // The marking draw may change the stencil but no colour.
        noColour.writeMask = 0;
        device->SetBlendState(device->CreateBlendState(noColour));
        RasterStateDesc noCull;
        // Both sides of the sphere must be drawn, because the mark depends on how each fares
        // against the floor's depth. Towards the centre the front is 8 units away, the floor 10
        // and the back 12, so the front passes and the back fails.
        noCull.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(noCull));
        DepthStateDesc lessEqual;
        lessEqual.depthFunction = 4;
        device->SetDepthState(device->CreateDepthState(lessEqual));
        device->SetStencilState(device->CreateStencilState(MakeStencilVolumeMarkState(0)), 192);
        DrawMeshWithMatrix(*channels, *sphere, light, 0);
        // Then a box around the camera, seen from inside, wherever bit 4 is set.
        channels = markMaterial->SetPass(0, globals, 0);
        // Turns colour writes back on for the draw that makes the marks visible.
        device->SetBlendState(device->CreateBlendState(BlendStateDesc()));
        device->SetRasterState(device->CreateRasterState(noCull));
        DepthStateDesc always;
        // The box's faces lie behind the floor, where an ordinary depth test would reject them.
        always.depthFunction = 8;
        device->SetDepthState(device->CreateDepthState(always));
        StencilStateDesc marked;
        marked.enabled = 1;
        // 16 is 1 << 4, so bit 4 alone is compared: a stencil value of 208 passes like 16, and 0
        // or 192 fails.
        marked.readMask = 16;
        marked.frontCompare = marked.backCompare = 3; // equal
        device->SetStencilState(device->CreateStencilState(marked), 16);
        // The box reaches 15 units each way, which encloses the camera at (0, 6, -8) and so fills
        // the whole view.
        DrawMeshWithMatrix(*channels, *cube, Translated(Vector3f(0, 0, 0), Vector3f(30, 30, 30)), 0);
        std::vector<uint32_t> frame = read();
        EXPECT_EQ(frame[scene.Pixel(centre)], white) << "the floor inside the light";
        EXPECT_EQ(frame[scene.Pixel(outside)], blue) << "the floor beside it";
        EXPECT_EQ(frame[scene.Pixel(inFront)], blue) << "the floor in front of it";
        EXPECT_EQ(frame[scene.Pixel(sky)], black) << "the background behind nothing";

        // Front faces culled, depth greater: the back faces behind the floor.
        drawFloor();
        channels = markMaterial->SetPass(0, globals, 0);
        RasterStateDesc cullFront;
        // Keeps the sphere's far side, which is still drawn when the camera is inside the volume
        // and the near side is cut away.
        cullFront.cullMode = kCullFront;
        device->SetRasterState(device->CreateRasterState(cullFront));
        DepthStateDesc greater;
        // At the centre the back face at 12 is beyond the floor at 10 and passes. The background
        // was cleared to depth 1, the largest there is, so nothing can be greater there.
        greater.depthFunction = 5;
        device->SetDepthState(device->CreateDepthState(greater));
        // Drops the bit 4 test of the first half; the stencil has been cleared since, so that test
        // would reject every pixel.
        device->SetStencilState(device->CreateStencilState(StencilStateDesc()), 0);
        DrawMeshWithMatrix(*channels, *sphere, light, 0);
        frame = read();
        // The point in front of the light is left out here: the sphere's back face lies beneath
        // the floor there too, so this form paints it white.
        EXPECT_EQ(frame[scene.Pixel(centre)], white);
        EXPECT_EQ(frame[scene.Pixel(outside)], blue);
        EXPECT_EQ(frame[scene.Pixel(sky)], black) << "no scene behind: nothing lit";
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
        static_cast<GfxDeviceGLES*>(device)->GetGLInterface().ResetState(GLContextRecordGLES {});
        // The materials go before the sweep below, which takes the shaders they use.
        for (Object* object : made)
            DestroyObjectNow(object);
        DestroyObjectsBut();
    }
    StopDevice(device);
}
