#include "Platform/GLContext/GLContext.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The built-in resources of a fresh data folder, read as the player reads them, on the real
// OpenGL ES device on Mesa.
class SampleDefaultResourcesOnMesa : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = (std::filesystem::temp_directory_path() / "radir-defaults-XXXXXX").string();
        ASSERT_NE(mkdtemp(m_Root.data()), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::string m_Root;
};

void DestroyEveryObject()
{
    std::vector<InstanceID> ids;
    for (const auto& item : *Object::GetInstanceIDMap())
        ids.push_back(item.first);
    std::sort(ids.begin(), ids.end(), std::greater<>());
    for (InstanceID id : ids)
        if (Object* object = Object::IDToPointer(id))
            DestroyObjectNow(object);
}
} // namespace

TEST_F(SampleDefaultResourcesOnMesa, TheSpriteMaterialSetsItsPassWithoutGLErrors)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    const std::string folder = m_Root + "/Data";
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    RegisterGfxDeviceGLES();
    SetHostRenderingApi(kHostRenderingApiOpenGLES3);
    GfxDevice* device = CreateRealGfxDevice(kGfxRendererOpenGLES3x, false);
    ASSERT_NE(device, nullptr);
    SetGfxDevice(device);
    SetRealGfxDevice(device);
    const GLEntryPointsGLES& gl = static_cast<GfxDeviceGLES*>(device)->GetGLInterface().gl;
    {
        SampleDataSession session(folder.c_str());
        CreateAsyncReadManager();
        GetPersistentManager()->SetPathRemap(kSampleDefaultResourcesPath, (folder + "/" + kSampleDefaultResourcesFile).c_str());
        if (!GetBuiltinResourceManager().IsRegistered())
            GetBuiltinResourceManager().RegisterResources();

        Shader* error = Shader::GetErrorShader();
        ASSERT_NE(error, nullptr);
        // The error shader's runtime shader is the default one every unusable shader shares.
        ASSERT_NE(error->GetRuntimeShader(), nullptr);
        EXPECT_EQ(error->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
        EXPECT_FALSE(error->GetRuntimeShader()->subShaders.empty());
        EXPECT_STREQ(error->GetName(), "Hidden/InternalErrorShader");
        EXPECT_EQ(Shader::GetClearShader()->GetName(), std::string("Hidden/InternalClear"));
        // A partial viewport clears through one pass per combination of colour, depth and stencil.
        EXPECT_EQ(ActiveSubShaderPassCount(*Shader::GetClearShader()), 8);

        auto* material = Object::DynamicCast<Radir::Material>(DereferencePPtr(
            GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleDefaultResourcesPath, kSampleSpriteMaterialPathID)));
        ASSERT_NE(material, nullptr);
        Shader* shader = material->GetShader();
        ASSERT_NE(shader, error);
        EXPECT_STREQ(shader->GetName(), kSampleSpriteShaderName);
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_EQ(material->GetActualRenderQueue(), 3000);
        ASSERT_EQ(material->GetPassCount(), 1);

        // The canvases' default shader, found by its name, builds on the device.
        auto* ui = Object::DynamicCast<Shader>(DereferencePPtr(
            GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleDefaultResourcesPath, kSampleUIShaderPathID)));
        ASSERT_NE(ui, nullptr);
        EXPECT_STREQ(ui->GetName(), kSampleUIShaderName);
        EXPECT_TRUE(ui->IsSupported());

        while (gl.glGetError() != GL_NO_ERROR)
        {
        }
        ShaderPassContext& context = GetDefaultPassContext();
        const ShaderKeywordSet keywords = context.keywords;
        EXPECT_NE(material->SetPass(0, context, shader->GetActiveSubShaderIndex()), nullptr);
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(context.keywords, keywords);
        GLint program = 0;
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_NE(program, 0);
        DestroyEveryObject();
    }
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    DestroyGfxDevice(device);
    SetHostRenderingApi(kHostRenderingApiNone);
    GetGraphicsCaps() = GraphicsCaps {};
}
