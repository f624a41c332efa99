#pragma once

#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"

// Wakes a body and restarts its sleep timer even when it was already awake, so a body woken by a
// change does not fall asleep at the next step.
inline void WakeBody2D(b2Body& body)
{
    body.m_flags |= b2Body::e_awakeFlag;
    body.m_sleepTime = 0.0f;
}
