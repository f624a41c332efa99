/*
 * Declares a component that turns collision reports into a contact count and two events. Users
 * subscribe to the events or poll the getters for the latest contact. contactCount follows enters
 * and exits, while stepsWithoutReport and airborne serve the check for silence.
 */
#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <cstdint>

namespace Game
{
// A simpler, layer-filtered contact counter with a safety net: three fixed steps without an
// enter or stay report count as airborne, in case an exit report was missed.
struct ContactCounter : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kSilentSteps = 3;

    using EnteredHandler = RadirEngine::Events::EventAction<RadirEngine::Collision2D*, RadirEngine::Vector2>;
    using Handler = RadirEngine::Events::EventAction<>;

    RadirEngine::LayerMask layerMask;
    RadirEngine::Rigidbody2D* body2D;
    RadirEngine::Vector2 lastVelocity;
    // Kept after the contact ends, so LastNormal and LastPoint go on giving the latest known
    // values.
    RadirEngine::ContactPoint2D lastContact;
    managed::String* lastTag;
    int32_t contactCount;
    int32_t stepsWithoutReport;
    // True from construction until a counted enter, and again once Left is raised.
    bool airborne;
    // Compared with the next object reported, to tell when lastTag must be read again.
    RadirEngine::GameObject* lastObject;
    EnteredHandler* ContactEntered;
    Handler* Left;

    void Construct();
    bool HasContact() const { return contactCount > 0; }
    RadirEngine::Vector2 LastNormal() const { return lastContact.m_Normal; }
    RadirEngine::Vector2 LastPoint() const { return lastContact.m_Point; }
    // Null without a contact, unlike the normal and the point.
    managed::String* LastTag() const { return contactCount >= 1 ? lastTag : nullptr; }
    void add_ContactEntered(EnteredHandler* handler);
    void remove_ContactEntered(EnteredHandler* handler);
    void add_Left(Handler* handler);
    void remove_Left(Handler* handler);

    void Start();
    void FixedUpdate();
    void OnCollisionEnter2D(RadirEngine::Collision2D* collision);
    void OnCollisionStay2D(RadirEngine::Collision2D* collision);
    void OnCollisionExit2D(RadirEngine::Collision2D* collision);

private:
    bool Counts(RadirEngine::Collision2D* collision);
    void NoteObject(RadirEngine::GameObject* go);
    void RaiseLeft();
};
RADIR_MANAGED_TYPE(ContactCounter);
} // namespace Game
