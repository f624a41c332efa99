/*
 * Requests stencil variants of a base material and checks which calls share an instance, which get
 * the base back and when an instance is destroyed. Request looks for an equal combination of base
 * and settings in s_List and counts its users; Release takes one user away, and the last one
 * queues the destruction for the delayed calls. Each successful Request therefore needs one
 * Release, and the delayed calls have to run before the instance is gone.
 */
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Masking/StencilMaterials.h"
#include "ScriptApi/Widgets/Tests/MaskTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::UI::StencilMaterials;
using Stencil = WidgetsTests::MaskTest::Stencil;

class StencilCache : public WidgetsTests::MaskTest
{
protected:
    // The wrapper outlives the native material, so a pointer comparison would not show the
    // destruction. The conversion to bool answers for the native object.
    static bool Alive(RadirEngine::Material* material) { return RadirEngine::Object::op_Implicit(material); }
    static std::string Keywords(RadirEngine::Material* material)
    {
        return Object::DynamicCast<Radir::Material>(ScriptingObjectGetCachedPtr(material))->GetShaderKeywords().c_str();
    }
};

TEST_F(StencilCache, RequestsThatNeedNoStencilOrCannotTakeOneGetTheBaseMaterial)
{
    RadirEngine::Material* base = NewStencilReady();
    // A copy of a material without the colour-mask property: its shader takes no stencil.
    Radir::Material* bare = Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
    bare->SetName("Bare");
    auto* bareScript = static_cast<RadirEngine::Material*>(GetManagedWrapper(bare));
    // These four are present and _StencilWriteMask is not, which is why the warning is expected to
    // name that one.
    for (const char* property : {"_StencilRef", "_StencilOp", "_StencilCompare", "_StencilReadMask"})
        bareScript->SetIntByName(managed::String::NewFromUTF8(property), 0);

    BindingTests::LogEntries entries;
    const struct
    {
        const char* what;
        RadirEngine::Material* base;
        int ref, colourMask;
        RadirEngine::Material* expected;
    } cases[] = {
        {"reference 0, all colours", base, 0, 15, base},
        {"negative reference, all colours", base, -1, 15, base},
        {"no base material", nullptr, 1, 15, nullptr},
        {"no stencil properties", bareScript, 1, 15, bareScript},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StencilMaterials::Request(c.base, c.ref, 0, 3, c.colourMask, 255, 0), c.expected) << c.what;
    EXPECT_EQ(StencilMaterials::s_List->get_Count(), 0) << "nothing created or counted";
    // An assertion, because the next checks read the last log entry and need one to be there.
    ASSERT_EQ(CountLogged("Bare"), 1) << "one warning, naming the material";
    EXPECT_NE(BindingTests::LogEntries::Entries().back().message.find("_StencilWriteMask"), std::string::npos);
    EXPECT_EQ(BindingTests::LogEntries::Entries().back().instanceID, bare->GetInstanceID());
    // Request handed this material back without counting it, so there is no entry to find. The
    // call must get through all the same.
    StencilMaterials::Release(bareScript);

    // Reference 0 that hides colours still needs an instance.
    RadirEngine::Material* hidden = StencilMaterials::Request(base, 0, 2, 8, 0);
    EXPECT_NE(hidden, base);
    DestroyObjectWithChecks(bare, true);
}

TEST_F(StencilCache, EqualKeysShareOneCountedInstanceThatTheLastReleaseDestroys)
{
    RadirEngine::Material* base = NewStencilReady();
    RadirEngine::Material* first = StencilMaterials::Request(base, 1, 0, 3, 15, 1, 0);
    // Same arguments as the first request, so it adds a user and not a list entry. The third
    // request differs in the write mask alone, and that is enough for an entry of its own, which
    // makes two in the list.
    RadirEngine::Material* second = StencilMaterials::Request(base, 1, 0, 3, 15, 1, 0);
    RadirEngine::Material* otherWriteMask = StencilMaterials::Request(base, 1, 0, 3, 15, 1, 1);
    ASSERT_NE(first, base);
    EXPECT_EQ(first, second);
    EXPECT_NE(otherWriteMask, first);
    EXPECT_EQ(StencilOf(first), (Stencil {1, 0, 3, 1, 0, 15}));
    EXPECT_EQ(ScriptingObjectGetCachedPtr(first)->GetHideFlags(), 61);
    EXPECT_EQ(StencilMaterials::s_List->get_Count(), 2);

    StencilMaterials::Release(first);
    // Run after the first release too, so that a destruction queued too early would show. With two
    // users and one release, the material must survive this.
    ScriptApiTests::RunDelayedCalls();
    EXPECT_TRUE(Alive(first)) << "one user left";
    StencilMaterials::Release(second);
    EXPECT_TRUE(Alive(first)) << "destroyed deferred, not at once";
    ScriptApiTests::RunDelayedCalls();
    EXPECT_FALSE(Alive(first));
    EXPECT_EQ(StencilMaterials::s_List->get_Count(), 1);
    // The entry has already gone, so the count cannot drop a second time, and the entry for the
    // other write mask must stay as it is.
    StencilMaterials::Release(first);
    EXPECT_EQ(StencilMaterials::s_List->get_Count(), 1) << "a release too many changes nothing";
}

// Only a pass that writes (an operation other than keep, a write mask above 0) clips alpha; the
// keyword follows even when the shader has no switch property.
TEST_F(StencilCache, AlphaClipNeedsAnOperationThatWrites)
{
    RadirEngine::Material* base = NewStencilReady();
    const struct
    {
        int operation, writeMask;
        bool clips;
    } cases[] = {{0, 255, false}, {0, 0, false}, {2, 0, false}, {2, 1, true}, {1, 255, true}};
    // The reference is 1 throughout, so each row gets a made material and not the base. Operation
    // 0 does not clip even with a write mask of 255, and operation 2 does not with a write mask of
    // 0. Both conditions have to hold.
    for (const auto& c : cases)
    {
        RadirEngine::Material* made = StencilMaterials::Request(base, 1, c.operation, 8, 15, 255, c.writeMask);
        EXPECT_EQ(Keywords(made).find("RADIR_UI_ALPHACLIP") != std::string::npos, c.clips)
            << c.operation << " " << c.writeMask;
    }
}
} // namespace
