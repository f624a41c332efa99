/*
 * Looks up the display names of humanoid parts in one flat table. Each public function passes its
 * group's first position and size to GroupName, which bounds the index and adds the two.
 */
#include "Runtime/AnimationCore/Human/HumanBodyNames.h"

namespace
{
// The five groups back to back: fingers, phalanges, finger degrees of freedom, bones, muscles.
constexpr const char* kHumanBodyNames[] = {"Thumb", "Index", "Middle", "Ring", "Little", "Proximal", "Intermediate", "Distal",
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched", "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg",
    "RightLowerLeg", "LeftFoot", "RightFoot", "Spine", "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder",
    "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes",
    "LeftEye", "RightEye", "Jaw", "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right", "Chest Front-Back",
    "Chest Left-Right", "Chest Twist Left-Right", "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right",
    "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right", "Left Eye Down-Up", "Left Eye In-Out",
    "Right Eye Down-Up", "Right Eye In-Out", "Jaw Close", "Jaw Left-Right", "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out", "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down", "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out", "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down", "Right Foot Twist In-Out", "Right Toes Up-Down", "Left Shoulder Down-Up",
    "Left Shoulder Front-Back", "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out", "Left Forearm Stretch",
    "Left Forearm Twist In-Out", "Left Hand Down-Up", "Left Hand In-Out", "Right Shoulder Down-Up",
    "Right Shoulder Front-Back", "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out", "Right Hand Down-Up", "Right Hand In-Out"};
// The sum of the group sizes, 5 + 3 + 4 + 24 + 52. A missing comma would join two names into one
// and shift those after it; the count of 87 then stops the build.
static_assert(sizeof(kHumanBodyNames) / sizeof(kHumanBodyNames[0]) == 88);

// The index is tested against the group, not the table: bone 24 gives an empty string, where
// reading on would return the first muscle, "Spine Front-Back". The strings are literals, so the
// pointers stay valid for the whole run and must not be freed.
const char* GroupName(uint32_t start, uint32_t count, uint32_t index)
{
    return index < count ? kHumanBodyNames[start + index] : "";
}
} // namespace

const char* HumanFingerName(uint32_t finger)
{
    return GroupName(0, kHumanFingerCount, finger);
}

const char* HumanPhalangeName(uint32_t phalange)
{
    // The start positions here and below are the running sums of the preceding group sizes: 5,
    // then 8, 12 and 36. Adding a name to a group means moving every later start and changing that
    // group's count.
    return GroupName(5, kHumanPhalangeCount, phalange);
}

const char* HumanFingerDoFName(uint32_t degree)
{
    return GroupName(8, kHumanFingerDoFCount, degree);
}

const char* HumanBoneName(uint32_t bone)
{
    // Bone 10, kHead, reads entry 22, "Head"; the enum and this part of the table have to keep the
    // same order.
    return GroupName(12, kHumanBoneCount, bone);
}

const char* HumanMuscleName(uint32_t muscle)
{
    // Muscle 0 is entry 36 and muscle 51 is entry 87, the last in the table.
    return GroupName(36, kHumanMuscleCount, muscle);
}
