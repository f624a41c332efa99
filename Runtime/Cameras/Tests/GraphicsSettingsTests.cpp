/*
 * Checks the graphics settings object: the choice of builtin shader setting, the stored layout,
 * the material made from a custom shader and the parsing of always included shaders. The layout
 * test writes one settings object through small adapters and reads it into others, once with the
 * full field list and once with a shorter one. Objects are made through the class ID factory, and
 * each test destroys its own.
 */
#include "Runtime/Cameras/Settings/GraphicsSettings.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

namespace
{
// The caller owns the object and has to pass it to DestroyObjectNow. The pointer is dereferenced
// unchecked, so the class must be one that the factory can create.
template<class T> T& NewObject()
{
    return *static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Lets an existing object take part in the tree helpers under its class name. It only borrows the
// pointer, so the object must outlive the adapter.
template<class T> struct Stored
{
    T* object;
    static const char* GetTypeString() { return T::kClassName; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { object->Transfer(transfer); }
};

// The settings as an older writer stored them: no "m_ShaderSettings".
struct SettingsWithoutShaderSettings
{
    GraphicsSettings* object;
    static const char* GetTypeString() { return "GraphicsSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The qualified call transfers just the base class fields. The object's own Transfer would
        // also bring in the field that this layout leaves out.
        object->GlobalGameManager::Transfer(transfer);
        transfer.Transfer(object->m_Deferred, "m_Deferred");
        transfer.Transfer(object->m_DeferredReflections, "m_DeferredReflections");
        transfer.Transfer(object->m_LegacyDeferred, "m_LegacyDeferred");
        transfer.Transfer(object->m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
        transfer.Transfer(object->m_PreloadedShaders, "m_PreloadedShaders");
    }
};

using GraphicsSettingsTest = CameraTest;
} // namespace

TEST_F(GraphicsSettingsTest, KindsSelectTheirSettingAndAnythingElseTheDeferredOne)
{
    GraphicsSettings& settings = NewObject<GraphicsSettings>();
    // Comparing addresses shows that the setting itself is returned and not a copy of it.
    EXPECT_EQ(&settings.GetBuiltinShaderSettings(1), &settings.m_DeferredReflections);
    EXPECT_EQ(&settings.GetBuiltinShaderSettings(2), &settings.m_LegacyDeferred);
    for (int kind : {0, 3, -1, 1000})
        EXPECT_EQ(&settings.GetBuiltinShaderSettings(kind), &settings.m_Deferred);
    EXPECT_EQ(settings.WarmUpPreloadedShaders(), 0) << "an empty list warms nothing";
    DestroyObjectNow(&settings);
}

TEST_F(GraphicsSettingsTest, StoredLayoutAndAMissingShaderSettingsField)
{
    GraphicsSettings& written = NewObject<GraphicsSettings>();
    written.m_Deferred.m_Mode = 0;
    written.m_LegacyDeferred.m_Mode = 2;
    written.m_UseScreenSpaceShadows = true;
    Stored<GraphicsSettings> stored {&written};
    const std::string described = DescribeTree(BuildTree(stored));
    // These offsets are asserted before use, because the searches for the mode and the shader
    // start at the first one. Their order in the text is the order in which the fields are stored.
    const size_t deferred = described.find("BuiltinShaderSettings m_Deferred");
    const size_t shaderSettings = described.find("PlatformShaderSettings m_ShaderSettings");
    ASSERT_NE(deferred, std::string::npos) << described;
    ASSERT_NE(shaderSettings, std::string::npos) << described;
    EXPECT_LT(described.find("int m_Mode", deferred), described.find("PPtr<Shader> m_Shader", deferred));
    EXPECT_NE(described.find("vector m_PreloadedShaders"), std::string::npos);
    EXPECT_NE(described.find("PPtr<ShaderVariantCollection> data"), std::string::npos) << described;

    GraphicsSettings& read = NewObject<GraphicsSettings>();
    Stored<GraphicsSettings> target {&read};
    ReadThroughTree(target, stored);
    // The two modes differ, so a mix-up between the settings would show.
    EXPECT_EQ(read.m_Deferred.m_Mode, 0);
    EXPECT_EQ(read.m_LegacyDeferred.m_Mode, 2);
    EXPECT_TRUE(read.m_UseScreenSpaceShadows);

    GraphicsSettings& old = NewObject<GraphicsSettings>();
    // The source object holds true here, but its layout has no m_ShaderSettings to carry the flag.
    // The target's false therefore has to remain, while the mode 2 read below shows that the other
    // fields did arrive.
    old.m_UseScreenSpaceShadows = false;
    SettingsWithoutShaderSettings oldSource {&written};
    Stored<GraphicsSettings> oldTarget {&old};
    ReadThroughTree(oldTarget, oldSource);
    EXPECT_FALSE(old.m_UseScreenSpaceShadows) << "a missing field keeps its value";
    EXPECT_EQ(old.m_LegacyDeferred.m_Mode, 2);
    for (GraphicsSettings* settings : {&written, &read, &old})
        DestroyObjectNow(settings);
}

TEST_F(GraphicsSettingsTest, AShaderWithTooFewPassesGivesNoMaterial)
{
    Shader& shader = NewObject<Shader>();
    BuiltinShaderSettings setting;
    Material* cached = nullptr;
    EXPECT_EQ(GetBuiltinShaderMaterial(setting, cached, 2), nullptr) << "no shader: nothing";

    // An unparsed shader has no active subshader: fewer passes than any render path needs.
    setting.m_Shader = PPtr<Shader>(&shader);
    LogMessageCapture messages;
    // Two passes are asked for and the shader can offer none, so the call reports the required
    // number and gives up before it touches the cached pointer.
    EXPECT_EQ(GetBuiltinShaderMaterial(setting, cached, 2), nullptr);
    EXPECT_EQ(messages.Count("This custom render path shader needs to have at least 2 passes."), 1);
    EXPECT_EQ(cached, nullptr) << "the cached material stays as it was";
    DestroyObjectNow(&shader);
}

TEST_F(GraphicsSettingsTest, AlwaysIncludedShadersAreParsedAhead)
{
    Shader& shader = NewObject<Shader>();
    shader.SetScriptDirect(CoreString("Shader \"Test/Included\" { SubShader { Pass { Program \"vp\" { SubProgram { "
                                      "\"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } } }"));
    // Setting the script only stores the text. The runtime shader appears once something parses
    // it, which is what the call below has to do.
    ASSERT_EQ(shader.GetRuntimeShader(), nullptr);
    GraphicsSettings& settings = NewObject<GraphicsSettings>();
    // The empty entry comes first, so a loop that stopped at it instead of skipping it would never
    // reach the real shader.
    settings.m_AlwaysIncludedShaders.push_back(PPtr<Shader>()); // none: skipped
    settings.m_AlwaysIncludedShaders.push_back(PPtr<Shader>(&shader));
    PrepareAlwaysIncludedShaders(settings);
    ASSERT_NE(shader.GetRuntimeShader(), nullptr);
    EXPECT_TRUE(shader.IsSupported()) << "its own runtime shader, not the error shader's";
    EXPECT_EQ(std::string(shader.GetShaderName().c_str()), "Test/Included");
    DestroyObjectNow(&settings);
    DestroyObjectNow(&shader);
}
