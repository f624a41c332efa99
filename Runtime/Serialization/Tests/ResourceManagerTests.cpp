/*
 * Checks a resource manager that maps path strings to object references and records which objects
 * an asset depends on. The tests fill it in memory, through a written file or from hand-built
 * bytes, then query it by path or ask it to preload dependencies. Preloading is observed through
 * the static list PersistenceTestAsset::s_AfterLoadOrder, which receives an object's id as it
 * finishes loading. Expected ids of stored objects come from the persistent manager, by file path
 * and path id.
 */
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class MonoScript : public NamedObject
{
    RADIR_OBJECT_CLASS(MonoScript, NamedObject, 115)

public:
    MonoScript(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode)
    {
    }
    // Scripts append to the same list as the test assets, so one vector shows the load order
    // across both kinds.
    void OnAfterLoad(AwakeFromLoadMode) override { PersistenceTestAsset::s_AfterLoadOrder.push_back(GetInstanceID()); }
    RADIR_DECLARE_RUN_TRANSFER
};
RADIR_IMPLEMENT_OBJECT_CLASS(MonoScript)
RADIR_IMPLEMENT_RUN_TRANSFER(MonoScript)

class ResourceManagerTests : public PersistentManagerTest
{
protected:
    std::vector<ClassRegistration> Classes() const override
    {
        std::vector<ClassRegistration> classes = PersistentManagerTest::Classes();
        classes.push_back(&ResourceManager::RegisterClass);
        classes.push_back(&MonoScript::RegisterClass);
        return classes;
    }

    // Returns the ids as decimal text in the order of the range. The result is empty when nothing
    // matches, because both ends of the range are then equal.
    std::vector<std::string> PathsOf(const ResourceManager& manager, const char* query)
    {
        std::vector<std::string> values;
        ResourceManager::Range range = manager.GetPathRange(query);
        for (auto it = range.first; it != range.second; ++it)
            values.push_back(std::to_string(it->second.GetInstanceID()));
        return values;
    }
};
} // namespace

TEST_F(ResourceManagerTests, OnlyTheQueryIsLowerCased)
{
    ResourceManager* manager = Create<ResourceManager>();
    manager->AddResource("textures/hero", PPtr<Object>(10));
    manager->AddResource("textures/hero", PPtr<Object>(12));
    // Stored keys stay as given while the query is lower-cased, so a key with capitals can't be
    // found even by its exact spelling: the lookup is for "textures/upper".
    manager->AddResource("Textures/Upper", PPtr<Object>(14));
    manager->AddResource("textures/\xC3\x84", PPtr<Object>(16));
    EXPECT_EQ(PathsOf(*manager, "Textures/HERO"), (std::vector<std::string> {"10", "12"}));
    EXPECT_EQ(PathsOf(*manager, "textures/hero"), (std::vector<std::string> {"10", "12"}));
    EXPECT_TRUE(PathsOf(*manager, "Textures/Upper").empty());
    // A backslash is not turned into a slash, and further down "textures/her" shows that a key
    // must match whole, not by prefix.
    EXPECT_TRUE(PathsOf(*manager, "textures\\hero").empty());
    EXPECT_TRUE(PathsOf(*manager, "textures/\xC3\xA4").empty());
    EXPECT_TRUE(PathsOf(*manager, "textures/her").empty());
}

TEST_F(ResourceManagerTests, StoredManagerKeepsFileOrderAndSortsDependencies)
{
    const std::string path = PathTo("globalgamemanagers");
    PersistenceTestAsset* texture = CreateAsset(1);
    PersistenceTestAsset* sprite = CreateAsset(2);
    PersistenceTestAsset* font = CreateAsset(3);
    ResourceManager* manager = Create<ResourceManager>();
    manager->AddResource("ui/hero", texture);
    manager->AddResource("ui/hero", sprite);
    manager->AddResource("fonts/main", font);
    ResourceManager_Dependency dependency;
    dependency.m_Object = sprite;
    dependency.m_Dependencies.push_back(texture);
    manager->AddDependency(dependency);
    // Only the object is replaced. The dependency list still holds the texture, so the font's
    // record needs it as well.
    dependency.m_Object = font;
    manager->AddDependency(dependency);
    WriteAndForget(path, {{manager, 13}, {texture, 20}, {sprite, 21}, {font, 22}});

    // The manager is fetched again by its path id, which reads the stored copy.
    ResourceManager* loaded
        = static_cast<ResourceManager*>(DereferencePPtr(Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 13)));
    ASSERT_NE(loaded, nullptr);
    const InstanceID textureID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 20);
    const InstanceID spriteID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 21);
    const InstanceID fontID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 22);
    EXPECT_EQ(
        PathsOf(*loaded, "UI/Hero"), (std::vector<std::string> {std::to_string(textureID), std::to_string(spriteID)}));
    ASSERT_EQ(loaded->GetDependentAssets().size(), 2u);
    // The records were added sprite first, but the loaded ones are expected in ascending order of
    // instance id.
    EXPECT_LT(loaded->GetDependentAssets()[0].m_Object.GetInstanceID(),
        loaded->GetDependentAssets()[1].m_Object.GetInstanceID());
    EXPECT_TRUE(loaded->IgnoreInReferenceCollection());
    (void)fontID;
}

TEST_F(ResourceManagerTests, DependenciesLoadScriptsFirstAndCyclesEnd)
{
    // resource -> a -> b -> script, and b -> a closes a cycle.
    const std::string path = PathTo("resources.assets");
    PersistenceTestAsset* resource = CreateAsset(1);
    PersistenceTestAsset* a = CreateAsset(2);
    PersistenceTestAsset* b = CreateAsset(3);
    MonoScript* script = Create<MonoScript>();
    WriteAndForget(path, {{resource, 1}, {a, 2}, {b, 3}, {script, 4}});
    const InstanceID resourceID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1);
    const InstanceID aID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 2);
    const InstanceID bID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 3);
    const InstanceID scriptID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 4);

    ResourceManager* manager = Create<ResourceManager>();
    auto depend = [&](InstanceID object, std::vector<InstanceID> on)
    {
        ResourceManager_Dependency dependency;
        dependency.m_Object = PPtr<Object>(object);
        for (InstanceID id : on)
            dependency.m_Dependencies.push_back(PPtr<Object>(id));
        manager->AddDependency(dependency);
    };
    depend(resourceID, {aID});
    depend(aID, {bID});
    depend(bID, {aID, scriptID});

    manager->PreloadDependencies(resourceID);
    // This is a reference to the static list, so the clear() further down empties what it shows
    // too.
    const std::vector<InstanceID>& order = PersistenceTestAsset::s_AfterLoadOrder;
    ASSERT_EQ(order.size(), 3u);
    // The script comes first although it is the deepest dependency and stands after a in b's list.
    // The assets follow in the order the walk reaches them, a then b, and the edge from b back to
    // a adds no second load.
    EXPECT_EQ(order[0], scriptID);
    EXPECT_EQ(order[1], aID);
    EXPECT_EQ(order[2], bID);
    // The object asked about is not loaded itself, only what it needs.
    EXPECT_EQ(Object::IDToPointer(resourceID), nullptr);

    PersistenceTestAsset::s_AfterLoadOrder.clear();
    // An id without a dependency record is accepted and loads nothing.
    manager->PreloadDependencies(aID + 1000);
    EXPECT_TRUE(order.empty());
}

TEST_F(ResourceManagerTests, StoredDependencyChainLongerThanTheStackAllowsIsWalked)
{
    // Record i needs record i + 1, as a stored manager may say; the last needs a stored asset,
    // which loads only when the walk gets to the end.
    const std::string path = PathTo("resources.assets");
    WriteAndForget(path, {{CreateAsset(1), 1}});
    const InstanceID assetID = Manager().GetInstanceIDFromPathAndPathID(path.c_str(), 1);
    constexpr int32_t kRecords = 200000;
    // Ids rise by 2 per record, from 1000001 to 1399999 for the last one.
    constexpr InstanceID kFirst = 1000001;
    std::vector<uint8_t> bytes;
    auto put = [&bytes](auto value)
    {
        const uint8_t* at = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), at, at + sizeof(value));
    };
    // A reference takes 12 bytes: a 4-byte id, then an 8-byte zero.
    auto putReference = [&](InstanceID id)
    {
        put(int32_t(id));
        put(int64_t(0));
    };
    // The first count leaves the path entries empty; the second announces the dependency records.
    // With 28 bytes per record the buffer holds 8 + 200000 * 28 = 5600008 bytes.
    put(int32_t(0));
    put(kRecords);
    for (int32_t i = 0; i < kRecords; ++i)
    {
        putReference(kFirst + 2 * i);
        put(int32_t(1));
        putReference(i + 1 < kRecords ? kFirst + 2 * (i + 1) : assetID);
    }
    ResourceManager* manager = Create<ResourceManager>();
    // Consuming exactly the whole buffer shows that the hand-written layout agrees with the one
    // the manager reads.
    ASSERT_EQ(ReadBytes<StreamReadTransfer>(*manager, bytes, 0, 4096), bytes.size());
    ASSERT_EQ(manager->GetDependentAssets().size(), size_t(kRecords));

    manager->PreloadDependencies(kFirst);
    EXPECT_EQ(PersistenceTestAsset::s_AfterLoadOrder, std::vector<InstanceID> {assetID});
}
