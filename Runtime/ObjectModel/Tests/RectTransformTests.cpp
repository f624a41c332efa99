/*
 * Checks how a rect transform derives its rect and position from anchors, size delta, anchored
 * position and pivot, and which edits count as a change. The fixture rebuilds the message dispatch
 * table with the real class's handlers and a probe that logs dimension messages, so tests can see
 * who was told and in what order. Sprites come from two globals read by a query callback, which a
 * test fills before it resets a rect. MakeRect builds complete, active objects, since the rect
 * needs a game object and optionally a father. The last test checks the stored byte layout and the
 * type tree.
 */
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Radir::GameObject;
using UI::RectTransform;

void NoteDimensions(Object* receiver, int, MessageArgument&)
{
    HierarchyTestEvents().push_back(std::string(receiver->GetName()) + ":dimensions");
}

RectTransformSpriteInfo gSprite;
bool gHasSprite = false;
// Fills in the info even when it reports no sprite, so the return value alone says whether there
// is one.
bool QuerySprite(Radir::Component&, RectTransformSpriteInfo& info)
{
    info = gSprite;
    return gHasSprite;
}

class RectTransformTest : public HierarchyTest
{
protected:
    void SetUp() override
    {
        HierarchyTest::SetUp();
        // Again, with the rect transform's handler and a probe for the dimension messages.
        CleanupMessageDispatchTable();
        // Handlers are registered between creating and building the table: the class adds its own
        // in InitializeClass and the probe's is added next.
        CreateMessageDispatchTable();
        RectTransform::InitializeClass();
        RegisterMessageCallback(ProbeComponent::kClassID, kRectTransformDimensionsChange, &NoteDimensions,
            kRectTransformDimensionsChange.parameterType);
        BuildMessageDispatchTable();
        RectTransform::SetSpriteQuery(&QuerySprite);
        // A test that sets no sprite must not see the one left by an earlier test.
        gHasSprite = false;
    }
    void TearDown() override
    {
        RectTransform::SetSpriteQuery(nullptr);
        HierarchyTest::TearDown();
    }

    // The registry's class 224 is a stand-in here, so the real class is built directly.
    RectTransform& MakeRect(const char* name, Transform* father = nullptr, bool probe = false)
    {
        GameObject& gameObject = Make<GameObject>();
        gameObject.Reset();
        gameObject.SetName(name);
        auto* rect = static_cast<RectTransform*>(
            Object::AssignNewInstanceID(ProduceObjectOfClass<RectTransform>(kMemBaseObject, kCreateObjectDefault)));
        Adopt(rect);
        rect->Reset();
        gameObject.AttachComponent(*rect);
        if (probe)
            AddProbe(gameObject);
        // Keeping the local pose leaves the fresh default layout as it is instead of adjusting it
        // to preserve a world position.
        if (father != nullptr)
            rect->SetParent(father, kSetParentKeepLocalPose);
        gameObject.Activate();
        return *rect;
    }
};

void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

TEST_F(RectTransformTest, NewRectTransformHasTheDefaultRect)
{
    Transform& plain = MakeTransform("plain");
    RectTransform& rect = MakeRect("rect", &plain);
    // The default is 100 by 100 with the pivot in the middle, so the corner lies at -0.5 * 100 =
    // -50. A father without a rect does not change that.
    ExpectRect(rect.GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(RectTransformTest, StretchedChildFollowsItsFatherChildrenHearFirst)
{
    RectTransform& father = MakeRect("father", nullptr, true);
    RectTransform& child = MakeRect("child", &father, true);
    child.SetAnchorMin(Vector2f(0.0f, 0.0f));
    child.SetAnchorMax(Vector2f(1.0f, 1.0f));
    child.SetSizeDelta(Vector2f(0.0f, 0.0f));
    // Anchors at 0 and 1 span the father's full 100 units, and a size delta of 0 adds nothing to
    // them.
    ExpectRect(child.GetRect(), -50.0f, -50.0f, 100.0f, 100.0f);
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));

    ClearEvents();
    father.SetSizeDelta(Vector2f(200.0f, 100.0f));
    // The child is not touched: its width becomes 200 * 1 + 0 = 200 and its left edge -0.5 * 200 =
    // -100.
    ExpectRect(child.GetRect(), -100.0f, -50.0f, 200.0f, 100.0f);
    EXPECT_EQ(EventsWith("dimensions"), "child:dimensions father:dimensions");
}

TEST_F(RectTransformTest, SettersIgnoreChangesWithinTheTolerance)
{
    RectTransform& rect = MakeRect("rect", nullptr, true);
    ClearEvents();
    // The nudge is below the absolute tolerance, so the stored value stays exactly 0.5 and does
    // not drift by small steps.
    rect.SetAnchorMin(Vector2f(0.5f + 7e-5f, 0.5f));
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0.5f, 0.5f));
    // Relative tolerance for large values: 1e-6 of 1e6 is 1.
    rect.SetSizeDelta(Vector2f(1e6f, 100.0f));
    // Floats near 1e6 are 0.0625 apart, so the half survives in the argument and it is the
    // tolerance that drops the change.
    rect.SetSizeDelta(Vector2f(1e6f + 0.5f, 100.0f));
    EXPECT_EQ(rect.GetSizeDelta().x, 1e6f);
    // These two values bracket the absolute tolerance for values near zero, which lies between
    // 7.9e-5 and 8.1e-5.
    EXPECT_TRUE(CompareApproximately(Vector2f(0.0f, 0.0f), Vector2f(7.9e-5f, 0.0f)));
    EXPECT_FALSE(CompareApproximately(Vector2f(0.0f, 0.0f), Vector2f(0.0f, 8.1e-5f)));
}

// Placing a rect on one axis again at the same spot, exactly or within the tolerance, is no
// change, unless the other axis, or the placed size itself, holds a value that never equals itself
// (NaN, or infinity, whose difference is NaN): then each placement is a change, as a whole-value
// setter would see it.
TEST_F(RectTransformTest, InsetAndSizeAgainIsAChangeOnlyBesideANonFiniteValue)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        // Goes into the height of the size delta, while the placements below work on the
        // horizontal axis only.
        float otherAxis;
        float size;
        const char* heardAgain;
    } cases[] = {
        {40.0f, 50.0f, ""},
        {std::numeric_limits<float>::quiet_NaN(), 50.0f, "rect:dimensions"},
        {infinity, 50.0f, "rect:dimensions"},
        // The position placed from an infinite size is infinite too: two changes.
        {40.0f, infinity, "rect:dimensions rect:dimensions"},
    };
    for (const auto& c : cases)
    {
        // Tries a repeat that differs within the tolerance and one that is exactly equal; both
        // must give the same result.
        for (const float nudge : {7e-5f, 0.0f})
        {
            RectTransform& rect = MakeRect("rect", nullptr, true);
            rect.SetSizeDelta(Vector2f(20.0f, c.otherAxis));
            rect.SetInsetAndSize(0, 10.0f, c.size);
            EXPECT_EQ(rect.GetSizeDelta().x, c.size);
            // Drops the messages of the set-up and the first placement, so only the repeated
            // placement is counted.
            ClearEvents();
            rect.SetInsetAndSize(0, 10.0f + nudge, c.size);
            // With a NaN or infinite height the size is seen as changed, but both parts of the
            // anchored position are finite and count as equal, hence one message. An infinite
            // width spoils the position too and gives two.
            EXPECT_EQ(EventsWith("dimensions"), c.heardAgain) << c.otherAxis << " " << c.size << " " << nudge;
            // An infinite size makes the position infinite as well, so there is no finite value to
            // compare.
            if (std::isfinite(c.size))
            {
                // Inset 10 plus half of the width 50 gives 35. The exact comparison shows that the
                // nudge of 7e-5 was not written into the position.
                EXPECT_EQ(rect.GetAnchoredPosition().x, 35.0f) << c.otherAxis << " " << nudge;
            }
        }
    }
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition)
{
    RectTransform& father = MakeRect("father");
    RectTransform& rect = MakeRect("rect", &father);
    rect.SetAnchoredPosition(Vector2f(5.0f, 7.0f));
    // The move is carried back into the anchored position: 5 + 10 = 15 on x, while y keeps its 7.
    rect.SetLocalPosition(rect.GetLocalPosition() + Vector3f(10.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(rect.GetAnchoredPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(rect.GetAnchoredPosition().y, 7.0f);
    // The anchors sit at the father's centre, which is also its origin, so local and anchored
    // position are the same number here.
    EXPECT_FLOAT_EQ(rect.GetLocalPosition().x, 15.0f);
    // The father moving does not count as an edit of the child's own position.
    father.SetLocalPosition(Vector3f(3.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(rect.GetAnchoredPosition().x, 15.0f);
}

TEST_F(RectTransformTest, ReparentingWithTheWorldPoseKeepsPositionAndSize)
{
    RectTransform& small = MakeRect("small");
    small.SetSizeDelta(Vector2f(40.0f, 20.0f));
    RectTransform& big = MakeRect("big");
    big.SetLocalPosition(Vector3f(30.0f, -10.0f, 0.0f));
    RectTransform& child = MakeRect("child", &small);
    child.SetAnchorMin(Vector2f(0.0f, 0.0f));
    // The size delta is still the default 100 by 100, so under the 40 by 20 father the child
    // measures 140 by 120. Under the 100 by 100 father, keeping that size takes a size delta of 40
    // by 20.
    child.SetAnchorMax(Vector2f(1.0f, 1.0f));
    // Stretched over the child: it must follow the child's kept size, not a size the child only
    // had before its compensation.
    RectTransform& grandchild = MakeRect("grandchild", &child);
    grandchild.SetAnchorMin(Vector2f(0.0f, 0.0f));
    grandchild.SetAnchorMax(Vector2f(1.0f, 1.0f));
    grandchild.SetSizeDelta(Vector2f(0.0f, 0.0f));
    // Both must be read before the father changes, as they are the reference for the checks below.
    const Vector3f world = child.GetPosition();
    const Rectf before = child.GetRect();

    // Keeping the world pose has to compensate for the new father's size as well as for its offset
    // of (30, -10).
    child.SetParent(&big, kSetParentKeepWorldPose);
    const Vector3f after = child.GetPosition();
    EXPECT_NEAR(after.x, world.x, 1e-4f);
    EXPECT_NEAR(after.y, world.y, 1e-4f);
    EXPECT_NEAR(child.GetRect().width, before.width, 1e-4f);
    EXPECT_NEAR(child.GetRect().height, before.height, 1e-4f);
    EXPECT_NEAR(grandchild.GetRect().width, before.width, 1e-4f);
    EXPECT_NEAR(grandchild.GetRect().height, before.height, 1e-4f);
}

TEST_F(RectTransformTest, AddedNextToASpriteTakesItsSizeAndOrigin)
{
    struct Case
    {
        bool hasSprite;
        RectTransformSpriteInfo sprite;
        Vector2f sizeDelta;
        Vector2f pivot;
    };
    // The expected size is the sprite's size divided by the second number: 64 / 100 = 0.64 and 32
    // / 100 = 0.32. Without a sprite the rect becomes 1 by 1. A zero width would leave the pivot
    // with nothing to be measured against, so it stays at 0.5.
    const Case cases[] = {
        {true, {{64.0f, 32.0f}, 100.0f, {0.0f, 0.0f, 0.0f}, {0.32f, 0.16f, 0.0f}}, {0.64f, 0.32f}, {0.5f, 0.5f}},
        // Origin at the lower-left corner.
        {true, {{64.0f, 32.0f}, 100.0f, {0.32f, 0.16f, 0.0f}, {0.32f, 0.16f, 0.0f}}, {0.64f, 0.32f}, {0.0f, 0.0f}},
        {false, {}, {1.0f, 1.0f}, {0.5f, 0.5f}},
        // Zero-sized sprite: sized, pivot untouched.
        {true, {{0.0f, 32.0f}, 100.0f, {}, {}}, {0.0f, 0.32f}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        // Both globals must be set before ResetAfterAdd, which is where the query's answer is
        // used.
        gHasSprite = c.hasSprite;
        gSprite = c.sprite;
        RectTransform& rect = MakeRect("sprite");
        rect.GetGameObject().AttachComponent(Make<stand_in::SpriteRenderer>());
        rect.ResetAfterAdd();
        EXPECT_NEAR(rect.GetSizeDelta().x, c.sizeDelta.x, 1e-6f);
        EXPECT_NEAR(rect.GetSizeDelta().y, c.sizeDelta.y, 1e-6f);
        EXPECT_NEAR(rect.GetPivot().x, c.pivot.x, 1e-6f);
        EXPECT_NEAR(rect.GetPivot().y, c.pivot.y, 1e-6f);
    }
    // With no renderer beside it the rect keeps its default size, unlike the third case, where a
    // renderer without a sprite gives 1 by 1.
    RectTransform& alone = MakeRect("alone");
    alone.ResetAfterAdd();
    EXPECT_EQ(alone.GetSizeDelta(), Vector2f(100.0f, 100.0f));
}

TEST_F(RectTransformTest, LayoutFollowsTheTransformInTheStream)
{
    RectTransform& rect = MakeRect("rect");
    rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect.SetPivot(Vector2f(0.0f, 1.0f));
    std::vector<uint8_t> bytes = WriteBytes(rect, kTransferSkipHierarchyLinks);
    // The transform's own data takes the first 40 bytes, and ten floats of layout follow.
    ASSERT_EQ(bytes.size(), 40u + 40u);
    float tail[10];
    // Copying avoids reading floats through a byte pointer that may not be aligned for them.
    std::memcpy(tail, bytes.data() + 40, sizeof(tail));
    EXPECT_EQ(tail[0], 0.1f);
    EXPECT_EQ(tail[1], 0.2f);
    // The pairs are anchor minimum, anchor maximum, anchored position, size delta and pivot, so
    // index 7 is the height of the size delta and index 9 the pivot's y. Reordering the fields
    // would break data already written.
    EXPECT_EQ(tail[7], 100.0f);
    EXPECT_EQ(tail[9], 1.0f);

    TypeTree tree;
    GenerateTypeTree(rect, tree, 0);
    const TypeTreeIterator field = FindChildByPath(tree.Root(), "m_AnchoredPosition");
    ASSERT_FALSE(field.IsNull());
    EXPECT_STREQ(field.Type(), "Vector2f");
    // Masks out the one flag of interest, so other bits in the field's meta flags do not matter.
    EXPECT_EQ(field.Node().m_MetaFlag & 0x200000u, 0x200000u);
}
} // namespace
