/*
 * Checks which assets an asset bundle request yields, both from the engine's functions and through
 * the natives that scripts call. The fixture fills a bundle in memory, and each test creates load
 * operations on it and sets them to done by hand in place of a real load. Results are compared
 * with the managed wrappers of the fixture's objects.
 */
#include "Platform/ScriptingRuntime/Heap.h"
#include "Runtime/Mono/AssetBindingCalls.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadAssetOperation.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/BindingTestSupport.h"

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace AssetBundleRequestCases
{
using Obj = managed::Object*;

// A bundle whose container lists "heroes" twice (a game object, then another one's transform) and
// "villain" once; the villain is the main asset.
class AssetBundleRequests : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTests::BindingTest::SetUp();
        m_Hero = CreateGameObjectForScript("Hero");
        m_Sidekick = CreateGameObjectForScript("Sidekick");
        m_Villain = CreateGameObjectForScript("Villain");
        m_Bundle = static_cast<AssetBundle*>(
            Object::CreateByClassID(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        AddEntry("heroes", m_Hero);
        AddEntry("heroes", m_Sidekick->GetTransform());
        AddEntry("villain", m_Villain);
        m_Bundle->m_MainAsset.asset = PPtr<Object>(m_Villain);
        // Runs last, because the entries and the main asset are written straight into the bundle's
        // fields and the lookup tables have to reflect them.
        m_Bundle->RebuildLookupTables();
    }
    void TearDown() override
    {
        // A test that destroys the bundle itself sets m_Bundle to null, so this can be reached
        // with null.
        DestroyObjectNow(m_Bundle);
        for (Radir::GameObject* gameObject : {m_Hero, m_Sidekick, m_Villain})
            DestroyObjectWithChecks(gameObject, false);
        BindingTests::BindingTest::TearDown();
    }

    // A path may be added more than once. Both entries are kept, and the tests expect them back in
    // the order they were added.
    void AddEntry(const char* path, Object* asset)
    {
        AssetInfo info;
        info.asset = PPtr<Object>(asset);
        m_Bundle->m_Container.emplace(CoreString(path), info);
    }
    // Turns the type object into the engine's class pointer, the form in which a load operation
    // takes its type filter.
    template<class T> static const void* ClassOf()
    {
        return ScriptingClassFromSystemType(reinterpret_cast<ScriptingObjectPtr>(RadirEngine::TypeObjectOf<T>()));
    }
    // With the two "heroes" entries, firstOnly false gives two results and true gives one.
    static std::vector<ScriptingObjectPtr> Yield(AssetBundleLoadAssetOperation& request, bool firstOnly)
    {
        std::vector<ScriptingObjectPtr> results;
        GetAssetBundleRequestAssets(request, results, firstOnly);
        return results;
    }

    Radir::GameObject* m_Hero = nullptr;
    Radir::GameObject* m_Sidekick = nullptr;
    Radir::GameObject* m_Villain = nullptr;
    AssetBundle* m_Bundle = nullptr;
};

TEST_F(AssetBundleRequests, MatchedEntriesOfTheRequestedTypeComeOnlyOnceDone)
{
    // Object is the common base of game objects and transforms, so this filter lets both entries
    // through.
    auto* request = new AssetBundleLoadAssetOperation(*m_Bundle, "heroes", ClassOf<RadirEngine::Object>());
    EXPECT_TRUE(Yield(*request, false).empty()) << "nothing before the request is done";
    request->SetState(PreloadManagerOperation::kDone);
    const std::vector<ScriptingObjectPtr> all = Yield(*request, false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], GetManagedWrapper(m_Hero));
    EXPECT_EQ(all[1], GetManagedWrapper(m_Sidekick->GetTransform()));
    EXPECT_EQ(Yield(*request, true).size(), 1u);
    request->Release();

    auto* transforms = new AssetBundleLoadAssetOperation(*m_Bundle, "heroes", ClassOf<RadirEngine::Transform>());
    transforms->SetState(PreloadManagerOperation::kDone);
    // The hero comes first under this path but is a game object, so the getter has to go on to the
    // second entry instead of giving up.
    EXPECT_EQ(GetAssetBundleRequestAsset(*transforms), GetManagedWrapper(m_Sidekick->GetTransform()))
        << "entries of another class are skipped";
    transforms->Release();
}

TEST_F(AssetBundleRequests, MainAssetRequestsYieldTheMainAssetAndScriptsReachTheResults)
{
    // A null path asks for the main asset. The Transform type is a deliberate mismatch, since the
    // villain is a game object.
    auto* request = new AssetBundleLoadAssetOperation(*m_Bundle, nullptr, ClassOf<RadirEngine::Transform>());
    request->SetState(PreloadManagerOperation::kDone);
    // The wrapper is bound through its handle slot without a further Retain, so the test keeps the
    // only reference and releases it itself.
    ScriptingObjectPtr wrapper = ScriptingObjectNew(GetCoreScriptingClasses().asyncOperation);
    *ScriptingHandleSlot(wrapper) = static_cast<AsyncOperation*>(request);

    auto getAsset = Native<Obj (*)(Obj)>("RadirEngine.AssetBundleRequest::get_asset");
    auto getAllAssets = Native<managed::ArrayOf<Obj>* (*)(Obj)>("RadirEngine.AssetBundleRequest::get_allAssets");
    EXPECT_EQ(getAsset(wrapper), GetManagedWrapper(m_Villain)) << "the main asset, whatever the type asked";
    managed::ArrayOf<Obj>* all = getAllAssets(wrapper);
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->GetLength(), 1u);
    EXPECT_EQ((*all)[0], GetManagedWrapper(m_Villain));

    // A request whose bundle is gone yields nothing.
    DestroyObjectNow(m_Bundle);
    // Keeps TearDown from destroying the bundle a second time.
    m_Bundle = nullptr;
    EXPECT_EQ(getAsset(wrapper), nullptr);
    // The list getter gives an empty array here, while the single getter above gives null.
    EXPECT_EQ(getAllAssets(wrapper)->GetLength(), 0u);
    *ScriptingHandleSlot(wrapper) = nullptr;
    // The slot is emptied first, so the wrapper never points at a deleted operation.
    request->Release();
    // Released by hand: the collector's finalizer would find the handle empty and raise, at some
    // later point of another test.
    managed::Heap::SuppressFinalize(wrapper);
}
} // namespace AssetBundleRequestCases
