/*
 * Builds a sample data folder, opens it in a session and checks on a live OpenGL ES context that
 * the shaders, the sprite material and the default font of its built-in resources load and work.
 * Both tests keep one order: make the context, build the data, start the device, open the session,
 * register the resources, check, destroy the objects, close the session, stop the device. The
 * objects can hold device resources, so they go while the device still exists. Direct GL calls
 * then show what the device really did, beyond what the engine's objects report about themselves.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Tools/SampleDataBuilder/SampleDefaultResources.h"
#include "Tools/SampleDataBuilder/Tests/SampleDataOnMesa.h"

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
using SampleDefaultResourcesOnMesa = SampleDataOnMesaTest;
} // namespace

TEST_F(SampleDefaultResourcesOnMesa, TheSpriteMaterialSetsItsPassWithoutGLErrors)
{
    // Tried before the data is built, so a machine without a usable EGL skips the test at once
    // instead of failing later at the device.
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    const std::string folder = m_Root + "/Data";
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    GfxDevice* device = StartDevice();
    ASSERT_NE(device, nullptr);
    const GLEntryPointsGLES& gl = GL(device);
    {
        // The inner block ends the session before StopDevice runs; objects loaded through it must
        // not outlive the device.
        SampleDataSession session(folder.c_str());
        UseDefaultResources(folder);

        Shader* error = Shader::GetErrorShader();
        ASSERT_NE(error, nullptr);
        // The error shader's runtime shader is the default one every unusable shader shares.
        ASSERT_NE(error->GetRuntimeShader(), nullptr);
        // Compares the pointers: the two must be one shared object, not two equal ones.
        EXPECT_EQ(error->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
        EXPECT_FALSE(error->GetRuntimeShader()->subShaders.empty());
        EXPECT_STREQ(error->GetName(), "Hidden/InternalErrorShader");
        // The std::string on the right makes this compare the characters; two plain char pointers
        // would be compared by address.
        EXPECT_EQ(Shader::GetClearShader()->GetName(), std::string("Hidden/InternalClear"));
        // A partial viewport clears through one pass per combination of colour, depth and stencil.
        EXPECT_EQ(ActiveSubShaderPassCount(*Shader::GetClearShader()), 8);

        // The path is the engine's fixed one, which UseDefaultResources has mapped to the file in
        // this test's folder, and the path ID picks the object within that file.
        auto* material = Object::DynamicCast<Radir::Material>(
            DereferencePPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(
                kSampleDefaultResourcesPath, kSampleSpriteMaterialPathID)));
        ASSERT_NE(material, nullptr);
        Shader* shader = material->GetShader();
        // Stops here if the material ended up with the error shader, since the checks and the
        // SetPass below would then be about the wrong shader.
        ASSERT_NE(shader, error);
        EXPECT_STREQ(shader->GetName(), kSampleSpriteShaderName);
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_EQ(material->GetActualRenderQueue(), 3000);
        ASSERT_EQ(material->GetPassCount(), 1);

        // The canvases' default shader, found by its name, builds on the device.
        auto* ui = Object::DynamicCast<Shader>(DereferencePPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(
            kSampleDefaultResourcesPath, kSampleUIShaderPathID)));
        ASSERT_NE(ui, nullptr);
        EXPECT_STREQ(ui->GetName(), kSampleUIShaderName);
        EXPECT_TRUE(ui->IsSupported());
        // It takes the stencil settings of UI masks (the masks' material cache needs all six).
        Radir::Material* uiMaterial = Radir::Material::CreateMaterial(*ui, 61);
        for (const char* property :
            {"_StencilRef", "_StencilOp", "_StencilCompare", "_StencilReadMask", "_StencilWriteMask", "_ColourMask"})
        {
            // HasProperty takes a number, so each name is first turned into its ID; Init writes it
            // into `id`.
            int32_t id = -1;
            FastPropertyName::Init(id, property);
            EXPECT_TRUE(uiMaterial->HasProperty(id)) << property;
        }
        DestroyObjectNow(uiMaterial);

        // The utility shaders build on the device too, under the names the engine finds them by.
        const struct
        {
            // The path ID finds the shader in the file and the name is what the loaded shader must
            // report, so a swapped pair of IDs fails even though both shaders load.
            int64_t pathID;
            const char* name;
        } utility[] = {{kSampleBlitCopyShaderPathID, "Hidden/BlitCopy"},
            {kSampleFlareShaderPathID, "Hidden/Internal-Flare"}, {kSampleHaloShaderPathID, "Hidden/Internal-Halo"},
            {kSampleGUITextureShaderPathID, "Hidden/Internal-GUITexture"},
            {kSampleCubeBlendShaderPathID, "Hidden/CubeBlend"}, {kSampleCubeBlurShaderPathID, "Hidden/CubeBlur"},
            {kSampleCubeCopyShaderPathID, "Hidden/CubeCopy"},
            {kSampleGUIClipShaderPathID, "Hidden/Internal-GUITextureClip"},
            {kSampleGUIClipTextShaderPathID, "Hidden/Internal-GUITextureClipText"},
            {kSampleGUIBlitShaderPathID, "Hidden/Internal-GUITextureBlit"}};
        for (const auto& entry : utility)
        {
            // Hides the sprite's `shader` inside this loop; the outer one is needed again for
            // SetPass below.
            auto* shader = Object::DynamicCast<Shader>(DereferencePPtr(
                GetPersistentManager()->GetInstanceIDFromPathAndPathID(kSampleDefaultResourcesPath, entry.pathID)));
            ASSERT_NE(shader, nullptr) << entry.name;
            EXPECT_STREQ(shader->GetName(), entry.name);
            EXPECT_TRUE(shader->IsSupported()) << entry.name;
        }
        // A second way to the same shader: the resource manager looks it up by class and table
        // name, "Internal-GUITexture.shader", which differs from the name the shader gives itself.
        auto* guiTexture = Object::DynamicCast<Shader>(
            GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-GUITexture.shader"));
        ASSERT_NE(guiTexture, nullptr);
        EXPECT_STREQ(guiTexture->GetName(), "Hidden/Internal-GUITexture");
        // The immediate-mode GUI finds its clip shaders by their built-in names.
        for (const char* name :
            {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader", "Internal-GUITextureBlit.shader"})
            EXPECT_NE(GetBuiltinResourceManager().GetResource(Shader::kClassID, name), nullptr) << name;

        // glGetError hands back one recorded error per call, so it is called until none is left.
        // Otherwise an error from loading would be blamed on SetPass.
        while (gl.glGetError() != GL_NO_ERROR)
        {
        }
        ShaderPassContext& context = GetDefaultPassContext();
        // A copy and not a reference, so that the comparison after SetPass can show whether the
        // pass left its own keywords behind in the shared context.
        const ShaderKeywordSet keywords = context.keywords;
        EXPECT_NE(material->SetPass(0, context, shader->GetActiveSubShaderIndex()), nullptr);
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(context.keywords, keywords);
        // Zero is GL's "no program", so starting from it makes a failed query fail the test as
        // well.
        GLint program = 0;
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_NE(program, 0);
        // With nothing to keep, this destroys every live object, the error and clear shaders
        // included, while both the session and the device are still there.
        DestroyObjectsBut();
    }
    StopDevice(device);
}

// The default font "Arial.ttf" loads from the built-in resources as the player loads it, names its
// own face DejaVu Sans and draws "A" into its atlas on the GL device.
TEST_F(SampleDefaultResourcesOnMesa, TheDefaultFontDrawsIntoItsAtlas)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    const std::string folder = m_Root + "/Data";
    ASSERT_TRUE(BuildSampleData(folder.c_str(), SampleDataOptions {}));
    GfxDevice* device = StartDevice();
    ASSERT_NE(device, nullptr);
    const GLEntryPointsGLES& gl = GL(device);
    {
        SampleDataSession session(folder.c_str());
        UseDefaultResources(folder);
        // Empties the error record, so the check after the character request covers the font's
        // loading and the drawing of its glyph.
        while (gl.glGetError() != GL_NO_ERROR)
        {
        }
        // The built-in table's entry.
        const auto& entries = GetBuiltinResourceManager().GetEntries();
        // One entry has to match in class, path ID and name together; three separate entries
        // matching one each would not do.
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
            [](const BuiltinResourceEntry& entry)
            {
                return entry.classID == TextRenderingPrivate::Font::kClassID && entry.pathID == kSampleDefaultFontPathID
                    && std::string(entry.name) == "Arial.ttf";
            }));
        auto* font = Object::DynamicCast<TextRenderingPrivate::Font>(
            DereferencePPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(
                kSampleDefaultResourcesPath, kSampleDefaultFontPathID)));
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->IsDynamic());
        ASSERT_FALSE(font->m_FontNames.empty());
        EXPECT_EQ(font->m_FontNames[0], "DejaVu Sans");
        EXPECT_GT(font->m_Ascent, 0.0f);
        auto* texture = Object::DynamicCast<Texture2D>(DereferencePPtr(font->GetTextureInstanceID()));
        ASSERT_NE(texture, nullptr);
        // The readback below sizes its buffer, its loops and its texture coordinates by 256, so
        // those numbers have to change along with the atlas.
        EXPECT_EQ(texture->GetDataWidth(), 256);
        const std::u16string text = u"A";
        // Must come before the glyph is queried or the atlas read, as it is the request that puts
        // "A" there. The pair of zeros is repeated in GetCharacterInfo and GetAdvance so that they
        // ask for the same glyph.
        ASSERT_TRUE(font->RequestCharacters(
            reinterpret_cast<const uint16_t*>(text.data()), 1, 0, 0, TextRenderingPrivate::RichTextTags(), 1.0f));
        Rectf vert;
        Rectf uv;
        bool flipped = false;
        font->GetCharacterInfo('A', 0, 0, vert, uv, flipped);
        EXPECT_GT(font->GetAdvance('A', 0, 0), 0.0f);
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));

        // The atlas read back through a framebuffer: the glyph's rectangle holds its coverage.
        const GLuint name
            = GLuint(reinterpret_cast<uintptr_t>(device->GetNativeTexturePointer(texture->GetTextureID())));
        // Name 0 means no texture to GL: attaching it would leave the framebuffer without an
        // image.
        ASSERT_NE(name, 0u);
        GLuint framebuffer = 0;
        // OpenGL ES has no call that reads a texture directly, so the atlas is attached to a
        // temporary framebuffer and read from there.
        gl.glGenFramebuffers(1, &framebuffer);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        ASSERT_EQ(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        std::vector<uint8_t> pixels(256 * 256 * 4);
        gl.glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glDeleteFramebuffers(1, &framebuffer);
        // The framebuffer calls above went straight to GL, past the device, so its state is reset
        // before the device is used again.
        static_cast<GfxDeviceGLES*>(device)->GetGLInterface().ResetState(GLContextRecordGLES {});
        // Turns texture coordinates into texels. With uv.x 0.25 and uv.width 0.0625, x0 is 64 and
        // x1 is 80, which covers columns 64 to 79.
        const int x0 = int(uv.x * 256.0f);
        const int y1 = int(uv.y * 256.0f);
        // The glyph's uv.height is expected to be negative, so uv.y is the upper bound. With uv.y
        // 0.0625 and a height of -0.0625, y1 is 16 and y0 is 0. A positive height would give an
        // empty range and no inked texels.
        const int y0 = int((uv.y + uv.height) * 256.0f);
        const int x1 = int((uv.x + uv.width) * 256.0f);
        int inked = 0;
        int outside = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                // Four bytes per texel, of which the first, red, is taken as the coverage: texel
                // (3, 2) starts at byte (2 * 256 + 3) * 4 = 2060.
                const uint8_t coverage = pixels[size_t(y * 256 + x) * 4];
                const bool inGlyph = x >= x0 && x < x1 && y >= y0 && y < y1;
                (inGlyph ? inked : outside) += coverage > 128 ? 1 : 0;
            }
        EXPECT_GT(inked, 10);
        // "A" is the one character requested here, so a strongly covered texel elsewhere means the
        // glyph and its reported rectangle disagree.
        EXPECT_EQ(outside, 0);
        DestroyObjectsBut();
    }
    StopDevice(device);
}
