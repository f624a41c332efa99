#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
#define BUILTIN_TEST_CLASS(Name, ID) EMPTY_TEST_OBJECT_CLASS(Name, NamedObject, ID)

BUILTIN_TEST_CLASS(Texture2D, 28)
BUILTIN_TEST_CLASS(Material, 21)
BUILTIN_TEST_CLASS(Font, 128)
BUILTIN_TEST_CLASS(Shader, 48)
#undef BUILTIN_TEST_CLASS

class BuiltinResourceManagerTests : public PersistentManagerTest
{
protected:
    std::vector<ClassRegistration> Classes() const override
    {
        return {&Texture2D::RegisterClass, &Material::RegisterClass, &Font::RegisterClass, &Shader::RegisterClass};
    }

    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        const std::string path = PathTo("default resources");
        Manager().SetPathRemap(BuiltinResourceManager::kResourceFilePath, path.c_str());
        Texture2D* texture = Create<Texture2D>();
        texture->SetName("font texture");
        Material* material = Create<Material>();
        material->SetName("font material");
        Font* font = Create<Font>();
        font->SetName("font");
        Texture2D* soft = Create<Texture2D>();
        soft->SetName("soft");
        WriteAndForget(BuiltinResourceManager::kResourceFilePath,
            {{texture, 10103}, {material, 10100}, {font, 10102}, {soft, 10001}});
        m_Manager = std::make_unique<BuiltinResourceManager>();
    }
    void TearDown() override
    {
        m_Manager->DestroyAllResources();
        m_Manager.reset();
        PersistentManagerTest::TearDown();
    }

    std::unique_ptr<BuiltinResourceManager> m_Manager;
};
} // namespace

TEST_F(BuiltinResourceManagerTests, OneNameThreeClassesThreeObjects)
{
    m_Manager->RegisterResources();
    EXPECT_EQ(m_Manager->GetEntries().size(), 70u);
    Object* font = m_Manager->GetResource(Font::kClassID, "Arial.ttf");
    Object* material = m_Manager->GetResource(Material::kClassID, "Arial.ttf");
    Object* texture = m_Manager->GetResource(Texture2D::kClassID, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(font->GetName(), "font");
    EXPECT_STREQ(material->GetName(), "font material");
    EXPECT_STREQ(texture->GetName(), "font texture");
    // Objects of the built-in file are hidden from the user.
    EXPECT_EQ(font->GetHideFlags(), 0x3F);

    EXPECT_EQ(m_Manager->GetResource(Font::kClassID, "Arial.ttf"), font);
    EXPECT_EQ(m_Manager->GetResourceInstanceID(Font::kClassID, "Arial.ttf"), font->GetInstanceID());
    EXPECT_EQ(m_Manager->GetResourceInstanceID(Font::kClassID, "arial.ttf"), 0);
}

TEST_F(BuiltinResourceManagerTests, WrongClassOrMissingObjectIsReported)
{
    m_Manager->RegisterResources();
    LogCapture log;
    EXPECT_EQ(m_Manager->GetResource(Shader::kClassID, "Arial.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("The resource Arial.ttf could not be loaded from the resource file!"));
    // Registered, but the file lacks it.
    EXPECT_EQ(m_Manager->GetResource(Shader::kClassID, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_TRUE(log.Contains("The resource Internal-ErrorShader.shader could not be loaded from the resource file!"));
}

TEST_F(BuiltinResourceManagerTests, BeforeRegistrationOnlyEarlyNamesAreReported)
{
    LogCapture log;
    EXPECT_EQ(m_Manager->GetResource(Texture2D::kClassID, "Soft.psd"), nullptr);
    EXPECT_TRUE(log.Contains("The resource Soft.psd could not be loaded from the resource file!"));
    LogCapture::Clear();
    EXPECT_EQ(m_Manager->GetResource(Texture2D::kClassID, "Cube.fbx"), nullptr);
    EXPECT_TRUE(LogCapture::Messages().empty());
}

TEST_F(BuiltinResourceManagerTests, AfterDestructionEveryRequestIsReported)
{
    m_Manager->RegisterResources();
    Object* soft = m_Manager->GetResource(Texture2D::kClassID, "Soft.psd");
    ASSERT_NE(soft, nullptr);
    const InstanceID softID = soft->GetInstanceID();
    m_Manager->DestroyAllResources();
    EXPECT_EQ(Object::IDToPointer(softID), nullptr);
    EXPECT_TRUE(m_Manager->IsRegistered());
    LogCapture log;
    EXPECT_EQ(m_Manager->GetResource(Texture2D::kClassID, "Soft.psd"), nullptr);
    EXPECT_TRUE(log.Contains("The resource Soft.psd could not be loaded from the resource file!"));
}
