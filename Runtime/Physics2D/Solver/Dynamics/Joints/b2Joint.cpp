/*
 * Creates and destroys every concrete joint type and holds the state they share. Create switches
 * on the definition's type tag and constructs the matching class in a block from the allocator;
 * the constructor copies that tag into m_type, and Destroy switches on it to run the right
 * destructor and free the right size. The dump helpers print the lines common to all joints around
 * those a subclass adds.
 */
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2Joint.h"

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2DistanceJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2FrictionJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2GearJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2MotorJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2MouseJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2PrismaticJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2PulleyJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RevoluteJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2RopeJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2WeldJoint.h"
#include "Runtime/Physics2D/Solver/Dynamics/Joints/b2WheelJoint.h"

#include <new>

namespace
{
// The downcast of the definition is unchecked, so its type tag must agree with its real class.
template<typename TJoint, typename TDef>
b2Joint* ConstructSolverJoint(const b2JointDef* def, b2BlockAllocator* allocator)
{
    void* memory = allocator->Allocate(sizeof(TJoint));
    return new (memory) TJoint(static_cast<const TDef*>(def));
}

// Frees through the b2Joint pointer, so b2Joint has to stay the first base of each joint class:
// the address must equal the one Allocate returned.
template<typename TJoint>
void DestructSolverJoint(b2Joint* joint, b2BlockAllocator* allocator)
{
    // Runs before Free because the object was made with placement new and nothing else ends its
    // life.
    static_cast<TJoint*>(joint)->~TJoint();
    allocator->Free(joint, sizeof(TJoint));
}
} // namespace

// A new joint type needs a case both here and in Destroy; with one only here, its joints would
// never be freed.
b2Joint* b2Joint::Create(const b2JointDef* def, b2BlockAllocator* allocator)
{
    switch (def->type)
    {
    case e_revoluteJoint:
        return ConstructSolverJoint<b2RevoluteJoint, b2RevoluteJointDef>(def, allocator);
    case e_prismaticJoint:
        return ConstructSolverJoint<b2PrismaticJoint, b2PrismaticJointDef>(def, allocator);
    case e_distanceJoint:
        return ConstructSolverJoint<b2DistanceJoint, b2DistanceJointDef>(def, allocator);
    case e_pulleyJoint:
        return ConstructSolverJoint<b2PulleyJoint, b2PulleyJointDef>(def, allocator);
    case e_mouseJoint:
        return ConstructSolverJoint<b2MouseJoint, b2MouseJointDef>(def, allocator);
    case e_gearJoint:
        return ConstructSolverJoint<b2GearJoint, b2GearJointDef>(def, allocator);
    case e_wheelJoint:
        return ConstructSolverJoint<b2WheelJoint, b2WheelJointDef>(def, allocator);
    case e_weldJoint:
        return ConstructSolverJoint<b2WeldJoint, b2WeldJointDef>(def, allocator);
    case e_frictionJoint:
        return ConstructSolverJoint<b2FrictionJoint, b2FrictionJointDef>(def, allocator);
    case e_ropeJoint:
        return ConstructSolverJoint<b2RopeJoint, b2RopeJointDef>(def, allocator);
    case e_motorJoint:
        return ConstructSolverJoint<b2MotorJoint, b2MotorJointDef>(def, allocator);
    default:
        // Callers get null for a type without a case, and nothing has been allocated by then.
        return nullptr;
    }
}

void b2Joint::Destroy(b2Joint* joint, b2BlockAllocator* allocator)
{
    switch (joint->m_type)
    {
    case e_revoluteJoint:
        DestructSolverJoint<b2RevoluteJoint>(joint, allocator);
        break;
    case e_prismaticJoint:
        DestructSolverJoint<b2PrismaticJoint>(joint, allocator);
        break;
    case e_distanceJoint:
        DestructSolverJoint<b2DistanceJoint>(joint, allocator);
        break;
    case e_pulleyJoint:
        DestructSolverJoint<b2PulleyJoint>(joint, allocator);
        break;
    case e_mouseJoint:
        DestructSolverJoint<b2MouseJoint>(joint, allocator);
        break;
    case e_gearJoint:
        DestructSolverJoint<b2GearJoint>(joint, allocator);
        break;
    case e_wheelJoint:
        DestructSolverJoint<b2WheelJoint>(joint, allocator);
        break;
    case e_weldJoint:
        DestructSolverJoint<b2WeldJoint>(joint, allocator);
        break;
    case e_frictionJoint:
        DestructSolverJoint<b2FrictionJoint>(joint, allocator);
        break;
    case e_ropeJoint:
        DestructSolverJoint<b2RopeJoint>(joint, allocator);
        break;
    case e_motorJoint:
        DestructSolverJoint<b2MotorJoint>(joint, allocator);
        break;
    // Create builds no joint with such a type, so there is nothing to release.
    default:
        break;
    }
}

b2Joint::b2Joint(const b2JointDef* def)
{
    // Must stay unchanged for the joint's whole life, as Destroy derives the class and block size
    // from it.
    m_type = def->type;
    m_prev = nullptr;
    m_next = nullptr;
    // A subclass may replace these, as the gear joint does with the bodies of its two joints.
    m_bodyA = def->bodyA;
    m_bodyB = def->bodyB;
    m_index = 0;
    m_collideConnected = def->collideConnected;
    m_islandFlag = false;
    m_userData = def->userData;

    // Both edges start unlinked; construction alone does not enter the joint in a body's list.
    m_edgeA = b2JointEdge {nullptr, nullptr, nullptr, nullptr};
    m_edgeB = b2JointEdge {nullptr, nullptr, nullptr, nullptr};
}

// Fallback for joint classes that do not override it.
void b2Joint::Dump()
{
    b2Log("// Dump is not supported for this joint type.\n");
}

void b2Joint::DumpHead(const char* definitionName) const
{
    b2Log("  %s jd;\n", definitionName);
    // Uses the island index as the body's number in the output, so bodies must be numbered to
    // match before a dump.
    b2Log("  jd.bodyA = bodies[%d];\n", m_bodyA->m_islandIndex);
    b2Log("  jd.bodyB = bodies[%d];\n", m_bodyB->m_islandIndex);
    b2Log("  jd.collideConnected = bool(%d);\n", m_collideConnected);
}

void b2Joint::DumpTail() const
{
    // Closes the block begun by DumpHead and stores the joint under m_index, where a gear's dump
    // looks it up.
    b2Log("  joints[%d] = m_world->CreateJoint(&jd);\n", m_index);
}
