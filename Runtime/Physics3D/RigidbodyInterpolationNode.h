#pragma once

#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <cstdint>

class Rigidbody;

// A body's place in the manager's interpolation list and the pose of the step before. The reset
// flag (set at creation and on teleports, cleared by every step's snapshot) keeps the manager's
// interpolation off the body until the next step.
struct RigidbodyInterpolationNode
{
    explicit RigidbodyInterpolationNode(Rigidbody* owner)
        : node(this)
        , body(owner)
    {
    }

    ListNode<RigidbodyInterpolationNode> node;
    Vector3f previousPosition {0.0f, 0.0f, 0.0f};
    Quaternionf previousRotation {0.0f, 0.0f, 0.0f, 1.0f};
    Rigidbody* body;
    int32_t reset = 1;
};
