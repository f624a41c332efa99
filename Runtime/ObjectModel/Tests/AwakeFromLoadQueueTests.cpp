#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace
{
class AwakeFromLoadQueueTest : public FreshObjectModelTest
{
protected:
    void SetUp() override
    {
        FreshObjectModelTest::SetUp();
        stand_in::gCalls = &calls;
    }
    void TearDown() override
    {
        stand_in::gCalls = nullptr;
        AwakeFromLoadQueue::SetExecutionOrderQuery(nullptr);
        for (Object* object : objects)
            DestroyObjectNow(object);
        FreshObjectModelTest::TearDown();
    }

    template<class T> T* Make()
    {
        T* object = CreateTestObject<T>();
        objects.push_back(object);
        return object;
    }

    // The objects that were called, with what, in call order.
    std::vector<std::pair<Object*, char>> Sequence() const
    {
        std::vector<std::pair<Object*, char>> sequence;
        for (const stand_in::Call& call : calls)
            sequence.emplace_back(call.object, call.what);
        return sequence;
    }

    std::vector<stand_in::Call> calls;
    std::vector<Object*> objects;
};

TEST_F(AwakeFromLoadQueueTest, BucketsByClass)
{
    const struct
    {
        int classID;
        int bucket;
    } cases[] = {
        {95, 8}, // Animator
        {114, 9}, // MonoBehaviour
        {156, 1},
        {50, 5}, // Rigidbody2D
        {54, 5}, // Rigidbody
        {58, 6}, // CircleCollider2D derives from Collider2D
        {53, 6},
        {1, 7}, // GameObject
        {223, 3}, // Canvas
        {224, 4}, // RectTransform, although it derives from Component
        {4, 7}, // Transform
        {23, 7}, // MeshRenderer
        {5, 0}, // TimeManager, a game manager
        {104, 0},
        {28, 2}, // Texture2D
        {18, 2},
        {326, 2}, // unregistered
        {-3, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AwakeFromLoadQueue::DetermineBucket(c.classID), c.bucket) << c.classID;
}

TEST_F(AwakeFromLoadQueueTest, ManagersThenAssetsThenComponentsThenScripts)
{
    Object* behaviour = Make<stand_in::MonoBehaviour>();
    Object* component = Make<stand_in::MeshRenderer>();
    Object* texture = Make<stand_in::Texture2D>();
    Object* manager = Make<stand_in::TimeManager>();
    Object* collider = Make<stand_in::CircleCollider2D>();
    Object* body = Make<stand_in::Rigidbody2D>();

    AwakeFromLoadQueue queue(kMemTempAlloc);
    for (Object* object : {behaviour, component, texture, manager, collider, body})
        queue.Add(*object);
    EXPECT_EQ(queue.GetBucket(6).size(), 1u);
    queue.AwakeAll(kAwakeNewObject, false);

    EXPECT_EQ(Sequence(),
        (std::vector<std::pair<Object*, char>> {
            {manager, 'A'}, {texture, 'A'}, {body, 'A'}, {collider, 'A'}, {component, 'A'}, {behaviour, 'A'}}));
    for (const stand_in::Call& call : calls)
        EXPECT_EQ(call.mode, kAwakeNewObject);
}

TEST_F(AwakeFromLoadQueueTest, ScriptsRunByExecutionOrderThenCreationOrder)
{
    Object* late = Make<stand_in::MonoBehaviour>();
    Object* early = Make<stand_in::MonoBehaviour>();
    Object* older = Make<stand_in::MonoBehaviour>();
    Object* newer = Make<stand_in::MonoBehaviour>();
    static std::map<Object*, int> orders;
    orders = {{late, 10}, {early, -5}, {older, 0}, {newer, 0}};
    AwakeFromLoadQueue::SetExecutionOrderQuery([](Object& behaviour) { return orders[&behaviour]; });

    AwakeFromLoadQueue queue(kMemTempAlloc);
    for (Object* object : {late, newer, early, older})
        queue.Add(*object);
    queue.AwakeAll(kAwakeActivated, false);
    // Equal orders: the higher (older, since run-time ids count down) id first.
    EXPECT_EQ(
        Sequence(), (std::vector<std::pair<Object*, char>> {{early, 'A'}, {older, 'A'}, {newer, 'A'}, {late, 'A'}}));
}

TEST_F(AwakeFromLoadQueueTest, ConsistencyChecksPrecedeEachBucketsWakeAndTheDestroyedAreSkipped)
{
    Object* firstComponent = Make<stand_in::MeshRenderer>();
    Object* gone = CreateTestObject<stand_in::MeshRenderer>();
    Object* secondComponent = Make<stand_in::SpriteRenderer>();
    Object* manager = Make<stand_in::TimeManager>();

    AwakeFromLoadQueue queue(kMemTempAlloc);
    for (Object* object : {firstComponent, gone, secondComponent, manager})
        queue.Add(*object);
    DestroyObjectNow(gone);
    queue.AwakeAll(kAwakeDefault, true);
    EXPECT_EQ(Sequence(),
        (std::vector<std::pair<Object*, char>> {{manager, 'C'}, {manager, 'A'}, {firstComponent, 'C'},
            {secondComponent, 'C'}, {firstComponent, 'A'}, {secondComponent, 'A'}}));
}

TEST_F(AwakeFromLoadQueueTest, LoadedObjectsWakeInIdOrderWithModeThree)
{
    Object* high
        = Object::CreateByClassID(stand_in::MeshRenderer::kClassID, 40, kMemBaseObject, kCreateObjectFromLoadingThread);
    Object* low
        = Object::CreateByClassID(stand_in::MeshRenderer::kClassID, 20, kMemBaseObject, kCreateObjectFromLoadingThread);
    objects.push_back(high);
    objects.push_back(low);
    EXPECT_EQ(Object::IDToPointer(20), nullptr);

    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Add(*high);
    queue.Add(*low);
    queue.RegisterObjectsInIDMap();
    EXPECT_EQ(Object::IDToPointer(20), low);
    queue.AwakeAllAfterFileLoad();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].object, low);
    EXPECT_EQ(calls[1].object, high);
    EXPECT_EQ(calls[0].mode, kAwakeFromFileLoad);

    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
}

// A loaded file brings thousands of objects in hash order; they still wake in ascending id
// order, negative ids first.
TEST_F(AwakeFromLoadQueueTest, ManyLoadedObjectsWakeInIdOrder)
{
    std::vector<InstanceID> ids;
    for (int i = 0; i < 1500; ++i)
        ids.push_back((i - 700) * 4098 + 2);
    ids.push_back(0x7FFFFFFE);
    ids.push_back(-0x7FFFFFFE);
    std::mt19937 random(7);
    std::shuffle(ids.begin(), ids.end(), random);
    AwakeFromLoadQueue queue(kMemTempAlloc);
    std::map<InstanceID, Object*> byID;
    for (InstanceID id : ids)
    {
        Object* object = Object::CreateByClassID(
            stand_in::MeshRenderer::kClassID, id, kMemBaseObject, kCreateObjectFromLoadingThread);
        objects.push_back(object);
        byID[id] = object;
        queue.Add(*object);
    }
    queue.RegisterObjectsInIDMap();
    queue.AwakeAllAfterFileLoad();
    ASSERT_EQ(calls.size(), byID.size());
    size_t at = 0;
    for (const auto& [id, object] : byID)
        EXPECT_EQ(calls[at++].object, object) << "id " << id;
}
} // namespace
