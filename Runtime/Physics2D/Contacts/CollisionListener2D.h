#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Physics2D/Contacts/ColliderPairTable.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2WorldCallbacks.h"

#include <cstdint>

class Collider2D;
class Rigidbody2D;

enum class ContactState2D : int32_t
{
    None = 0, // dead: erased silently at the next report
    Enter = 1, // began touching since the last report
    Exit = 2, // stopped touching after an enter was sent
    EnterExit = 3, // began and stopped before any report
    Stay = 4, // touching and entered
    ExitPending = 5, // its collider was rebuilt: Stay again if touching resumes, else an exit
};

// One record per collider pair, however many fixtures or solver contacts touch between them. A
// and B follow the fixture order of the solver contact that (re)started the record.
struct ContactRecord2D
{
    Rigidbody2D* rigidbodyA;
    Rigidbody2D* rigidbodyB;
    Collider2D* colliderA;
    Collider2D* colliderB;
    int32_t pointCount;
    int32_t touchingCount;
    Vector2f normal; // from A to B
    Vector2f points[2];
    float separations[2];
    Vector2f relativeVelocity; // of B relative to A at the first point
    ContactState2D state;
    uint8_t flipped; // set while A's side is sent the record: the managed record then describes B
    uint8_t trigger;
    uint8_t entered;
    uint8_t enabled;
};

// Folds the solver's per-fixture contact events of a step into collider-pair records and, after
// the step, sends the six collision and trigger messages to both colliders' and both rigid
// bodies' game objects. Scripts run only in ReportCollisions, which delivers from copies: a
// handler that disables or rebuilds a collider marks the pending copies (and may erase table
// records) without invalidating the walk.
//
// Threads: main thread only. The three solver events run inside the locked world step, or when
// fixtures with touching contacts are destroyed between steps.
class CollisionListener2D : public b2ContactListener
{
public:
    CollisionListener2D();
    ~CollisionListener2D() override;
    CollisionListener2D(const CollisionListener2D&) = delete;
    CollisionListener2D& operator=(const CollisionListener2D&) = delete;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Every live record naming the collider takes the state; pending copies naming it die.
    void SetColliderState(Collider2D* collider, ContactState2D state);
    // Forget every record of the collider / of the rigid body.
    void RemoveCollider(Collider2D* collider);
    void RemoveRigidbody(Rigidbody2D* rigidbody);

    void ReportCollisions();

    const ContactRecord2D* FindRecord(Collider2D* a, Collider2D* b) { return m_Pairs.Find(a, b); }
    size_t GetRecordCount() const { return m_Pairs.size(); }

private:
    ContactRecord2D* FindRecordOf(b2Contact* contact);
    void Deliver(ContactRecord2D& pending);
    void KillPending(bool (*names)(const ContactRecord2D&, const void*), const void* what);

    ColliderPairTable<ContactRecord2D> m_Pairs;
    dynamic_array<ContactRecord2D> m_Pending;
};
