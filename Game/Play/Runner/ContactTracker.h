#pragma once

#include "Game/Play/Runner/ContactRecord.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <cstdint>

namespace Game
{
// What the runner touches: one record per touching game object in order of arrival (the latest
// last), the pre-impact velocity of each new contact, mixed tags and the end of the last contact;
// and, from a short circle cast straight down each fixed step, the most upward ground normal.
// Nothing is allocated per step or per collision.
struct ContactTracker : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kRecordCount = 16;
    static constexpr int32_t kCastHitCount = 8;

    using AddedHandler = RadirEngine::Events::EventAction<ContactRecord*, int32_t, RadirEngine::Vector2>;
    using Handler = RadirEngine::Events::EventAction<>;

    RadirEngine::LayerMask castMask;
    float castRadius;
    float castDistance;
    RadirEngine::Rigidbody2D* body2D;
    int32_t count;
    managed::ArrayOf<ContactRecord*>* records;
    RadirEngine::RaycastHit2DArray* castHits;
    bool hasCastNormal;
    RadirEngine::Vector2 castNormal;
    RadirEngine::Vector2 lastVelocity;
    AddedHandler* ContactAdded;
    Handler* MixedContacts;
    Handler* ContactsLost;

    void Construct();
    bool HasContact() const { return count > 0; }
    int32_t ContactCount() const { return count; }
    RadirEngine::Vector2 LastNormal();
    managed::String* LastTag();
    RadirEngine::Vector2 LastPoint();
    void add_ContactAdded(AddedHandler* handler);
    void remove_ContactAdded(AddedHandler* handler);
    void add_MixedContacts(Handler* handler);
    void remove_MixedContacts(Handler* handler);
    void add_ContactsLost(Handler* handler);
    void remove_ContactsLost(Handler* handler);

    void Start();
    void FixedUpdate();
    void OnCollisionEnter2D(RadirEngine::Collision2D* collision);
    void OnCollisionExit2D(RadirEngine::Collision2D* collision);

private:
    void CompareTags();
};
RADIR_MANAGED_TYPE(ContactTracker);
} // namespace Game
