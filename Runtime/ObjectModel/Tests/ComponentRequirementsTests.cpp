#include "Runtime/ObjectModel/ComponentRequirements.h"
#include "Runtime/ObjectModel/Tests/ComponentRuleClasses.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ComponentRequirementsTest : public FreshObjectModelTest
{
protected:
    void SetUp() override
    {
        FreshObjectModelTest::SetUp();
        RegisterComponentRuleClasses();
    }
};

std::vector<int> Listed(const dynamic_array<int>& classes)
{
    return std::vector<int>(classes.begin(), classes.end());
}
} // namespace

// A rule given for a base class holds for every registered class derived from it.
TEST_F(ComponentRequirementsTest, RulesReachDerivedClasses)
{
    EXPECT_EQ(Listed(GetRequiredComponentClasses(231)), (std::vector<int> {4, 50})); // SpringJoint2D
    EXPECT_EQ(Listed(GetRequiredComponentClasses(233)), (std::vector<int> {4, 50})); // HingeJoint2D
    EXPECT_EQ(Listed(GetRequiredComponentClasses(23)), (std::vector<int> {4})); // MeshRenderer, via Renderer
    EXPECT_EQ(Listed(GetRequiredComponentClasses(20)), (std::vector<int> {4})); // Camera
    EXPECT_EQ(Listed(GetConflictingComponentClasses(58)), (std::vector<int> {54, 56, 57, 75})); // CircleCollider2D
    EXPECT_EQ(Listed(GetConflictingComponentClasses(212)), (std::vector<int> {23, 33}));
    EXPECT_EQ(Listed(GetConflictingComponentClasses(23)), (std::vector<int> {212}));
    EXPECT_EQ(Listed(GetConflictingComponentClasses(33)), (std::vector<int> {102, 212}));
}

TEST_F(ComponentRequirementsTest, ClassesWithoutRulesAndIdsOutsideTheTableHaveNone)
{
    EXPECT_TRUE(GetRequiredComponentClasses(4).empty());
    EXPECT_TRUE(GetRequiredComponentClasses(102).empty()); // its row names a class this program lacks
    EXPECT_TRUE(GetConflictingComponentClasses(-1).empty());
    EXPECT_TRUE(GetRequiredComponentClasses(100000).empty());
    EXPECT_FALSE(AllowsMultipleComponents(100000));
}

// Only the exact ids in the set: the abstract base of two allowed classes is not allowed itself.
TEST_F(ComponentRequirementsTest, MultipleInstancesOnlyForTheListedClasses)
{
    for (int classID : {231, 233, 58, 61, 114, 82})
        EXPECT_TRUE(AllowsMultipleComponents(classID)) << classID;
    for (int classID : {53, 50, 4, 23, 230, 229})
        EXPECT_FALSE(AllowsMultipleComponents(classID)) << classID;
}
