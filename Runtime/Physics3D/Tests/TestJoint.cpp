/*
 * Registers the test joint class with the program's class list, through a callback that passes on
 * the class ID and its RegisterClass function.
 */
#include "Runtime/Physics3D/Tests/TestJoint.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

RADIR_IMPLEMENT_OBJECT_CLASS(TestJoint)

namespace
{
void RegisterTestJointClass()
{
    RegisterClassCallbacks(TestJoint::kClassID, &TestJoint::RegisterClass);
}
} // namespace

TestJoint::~TestJoint() = default;

void TestJoint::RegisterTestClass()
{
    AddProgramClassRegistration(&RegisterTestJointClass);
}
