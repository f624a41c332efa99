/*
 * Keeps a table of the objects the body touches and tells listeners when one is added, when tags
 * differ and when the last is gone. The first `count` records are live and the rest wait for
 * reuse. Enter reports fill a record, FixedUpdate moves its point with the body, and exit reports
 * free it. FixedUpdate also stores the normal of a downward cast, which LastNormal prefers, and
 * the velocity that ContactAdded later passes on.
 */
#include "Game/Play/Runner/ContactTracker.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
using RadirEngine::Vector2;

void ContactTracker::Construct()
{
    castRadius = 0.075f;
    castDistance = 0.01f;
    // Made once and reused by each cast, so FixedUpdate creates no hit array.
    castHits = RadirEngine::RaycastHit2DArray::New(kCastHitCount);
}

Vector2 ContactTracker::LastNormal()
{
    // The cast can answer even with no record in the table; the zero vector means that neither
    // source has a normal.
    if (hasCastNormal)
        return castNormal;
    if (count < 1)
        return Vector2::ZeroVector();
    return (*records)[size_t(count - 1)]->normal;
}

managed::String* ContactTracker::LastTag()
{
    return count < 1 ? nullptr : (*records)[size_t(count - 1)]->tag;
}

Vector2 ContactTracker::LastPoint()
{
    return count < 1 ? Vector2::ZeroVector() : (*records)[size_t(count - 1)]->point;
}

void ContactTracker::add_ContactAdded(AddedHandler* handler)
{
    ContactAdded = CombinedHandler(ContactAdded, handler, true);
}
void ContactTracker::remove_ContactAdded(AddedHandler* handler)
{
    ContactAdded = CombinedHandler(ContactAdded, handler, false);
}
void ContactTracker::add_MixedContacts(Handler* handler)
{
    MixedContacts = CombinedHandler(MixedContacts, handler, true);
}
void ContactTracker::remove_MixedContacts(Handler* handler)
{
    MixedContacts = CombinedHandler(MixedContacts, handler, false);
}
void ContactTracker::add_ContactsLost(Handler* handler)
{
    ContactsLost = CombinedHandler(ContactsLost, handler, true);
}
void ContactTracker::remove_ContactsLost(Handler* handler)
{
    ContactsLost = CombinedHandler(ContactsLost, handler, false);
}

void ContactTracker::Start()
{
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    SceneSetup::Require(body2D, this, "body2D");
    records = managed::ArrayOf<ContactRecord*>::New(kRecordCount);
    // Each slot gets its record now, so later code only swaps and refills them and need not test a
    // slot for null.
    for (ContactRecord*& record : *records)
        record = managed::New<ContactRecord>();
}

// The cast looks straight down whatever the gravity; the most upward normal wins, ties keep the
// earlier hit. A long floor gives one enter report, where the runner lands: each contact's point
// follows the body from there (what is drawn at the point, the slide sparks, would else stay
// behind), with no report to allocate each step.
void ContactTracker::FixedUpdate()
{
    // Without a live body, the last cast result and velocity stay as they were.
    if (!SceneSetup::IsLive(body2D))
        return;
    const Vector2 origin = body2D->get_position();
    for (int32_t i = 0; i < count; ++i)
    {
        ContactRecord* record = (*records)[size_t(i)];
        record->point = Vector2 {origin.x + record->offset.x, origin.y + record->offset.y};
    }
    const int32_t hits = RadirEngine::Physics2D::CircleCastNonAlloc(
        origin, castRadius, Vector2 {0.0f, -1.0f}, castHits, castDistance, castMask.m_Mask);
    // castNormal keeps its old value after a miss, so it may be read only while hasCastNormal is
    // set.
    hasCastNormal = hits > 0;
    if (hasCastNormal)
    {
        castNormal = (*castHits)[0].m_Normal;
        for (int32_t i = 1; i < hits; ++i)
        {
            if ((*castHits)[size_t(i)].m_Normal.y > castNormal.y)
                castNormal = (*castHits)[size_t(i)].m_Normal;
        }
    }
    lastVelocity = body2D->get_velocity();
}

// A contact beyond the sixteen records is ignored, with no event, until a slot frees: the table
// never grows and a later report of that object counts as new then.
void ContactTracker::OnCollisionEnter2D(RadirEngine::Collision2D* collision)
{
    if (collision == nullptr || records == nullptr)
        return;
    RadirEngine::GameObject* go = collision->get_gameObject();
    ContactRecord* record = nullptr;
    // An object already in the table reuses its record: point and normal are refreshed, but
    // ContactAdded is not raised again.
    for (int32_t i = 0; i < count && record == nullptr; ++i)
    {
        if ((*records)[size_t(i)]->gameObject == go)
            record = (*records)[size_t(i)];
    }
    if (record == nullptr)
    {
        if (count >= kRecordCount)
            return;
        record = (*records)[size_t(count)];
        // A freed slot still names its former object; null marks the record as new for the test
        // further down.
        record->gameObject = nullptr;
        ++count;
    }
    managed::ArrayOf<RadirEngine::ContactPoint2D>* points = collision->get_contacts();
    if (points != nullptr && points->GetLength() > 0)
    {
        record->point = (*points)[0].m_Point;
        record->normal = (*points)[0].m_Normal;
        const Vector2 at = SceneSetup::IsLive(body2D) ? body2D->get_position() : record->point;
        // With the body at (2, 3) and the point at (2, 2.5) the offset is (0, -0.5); once the body
        // is at (5, 3), FixedUpdate puts the point at (5, 2.5).
        record->offset = Vector2 {record->point.x - at.x, record->point.y - at.y};
    }
    if (record->gameObject == nullptr)
    {
        record->gameObject = go;
        record->tag = go != nullptr ? go->get_tag() : nullptr;
        // Raised after the record is filled and counted, so a handler that calls LastPoint or
        // LastTag is answered from this record.
        if (ContactAdded != nullptr)
            ContactAdded->Invoke(record, count, lastVelocity);
    }
    // Runs on each accepted report, so MixedContacts can be raised again while the tags still
    // differ.
    CompareTags();
}

void ContactTracker::CompareTags()
{
    if (count < 2)
        return;
    // Comparing with the first is enough: if no record differs from it, all agree. Two null tags
    // count as equal. The first difference raises the event and ends the check, so one call raises
    // it at most once.
    managed::String* first = (*records)[0]->tag;
    for (int32_t i = 1; i < count; ++i)
    {
        managed::String* other = (*records)[size_t(i)]->tag;
        const bool same = (first == nullptr && other == nullptr) || RunnerColourMode::SameText(first, other);
        if (!same && MixedContacts != nullptr)
        {
            MixedContacts->Invoke();
            return;
        }
    }
}

void ContactTracker::OnCollisionExit2D(RadirEngine::Collision2D* collision)
{
    if (collision == nullptr || records == nullptr)
        return;
    RadirEngine::GameObject* go = collision->get_gameObject();
    for (int32_t i = 0; i < count; ++i)
    {
        if ((*records)[size_t(i)]->gameObject != go)
            continue;
        const int32_t last = count - 1;
        // Swapped rather than overwritten, so the ended record stays available and no record sits
        // in two slots. Order is not kept: when A leaves A, B, C, the live slots become C, B and
        // LastTag answers for B.
        if (count > 1 && i != last)
        {
            ContactRecord* ended = (*records)[size_t(i)];
            (*records)[size_t(i)] = (*records)[size_t(last)];
            (*records)[size_t(last)] = ended;
        }
        --count;
        break;
    }
    if (count == 0 && ContactsLost != nullptr)
        ContactsLost->Invoke();
}

RADIR_MANAGED_CLASS(ContactTracker, RadirEngine::MonoBehaviour, kGameNamespace, "ContactTracker")
{
    RADIR_FIELD(castMask);
    RADIR_FIELD(castRadius);
    RADIR_FIELD(castDistance);
    RADIR_FIELD(body2D).Private();
    RADIR_FIELD(count).Private();
    RADIR_FIELD(records).Private();
    RADIR_FIELD(castHits).Private();
    RADIR_FIELD(hasCastNormal).Private();
    RADIR_FIELD(castNormal).Private();
    RADIR_FIELD(lastVelocity).Private();
    RADIR_FIELD(ContactAdded).Private();
    RADIR_FIELD(MixedContacts).Private();
    RADIR_FIELD(ContactsLost).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(HasContact);
    RADIR_METHOD(ContactCount);
    RADIR_METHOD(LastNormal);
    RADIR_METHOD(LastTag);
    RADIR_METHOD(LastPoint);
    RADIR_METHOD(add_ContactAdded);
    RADIR_METHOD(remove_ContactAdded);
    RADIR_METHOD(add_MixedContacts);
    RADIR_METHOD(remove_MixedContacts);
    RADIR_METHOD(add_ContactsLost);
    RADIR_METHOD(remove_ContactsLost);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
    RADIR_METHOD(OnCollisionEnter2D).Private();
    RADIR_METHOD(OnCollisionExit2D).Private();
}
} // namespace Game
