#pragma once

#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/LevelGameManager.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <vector>

// Classes of the higher layers with their real ids, names and bases, so the registry, the
// message table and the manager table can be exercised before those layers exist.
namespace stand_in
{
// The after-load ('A', with the mode) and consistency ('C') calls the stand-ins receive, in call
// order, while a test points this at a list. Only the object's own class records.
struct Call
{
    Object* object;
    char what;
    int mode;
};
extern std::vector<Call>* gCalls;
inline void RecordCall(Object* object, char what, int mode)
{
    if (gCalls != nullptr)
        gCalls->push_back({object, what, mode});
}

#define STAND_IN_CLASS(Name, Base, ID)                                                                                 \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        RADIR_OBJECT_CLASS(Name, Base, ID)                                                                             \
                                                                                                                       \
    public:                                                                                                            \
        Name(MemoryLabel label, ObjectCreationMode mode)                                                               \
            : Base(label, mode)                                                                                        \
        {                                                                                                              \
        }                                                                                                              \
        void OnAfterLoad(AwakeFromLoadMode mode) override                                                              \
        {                                                                                                              \
            Base::OnAfterLoad(mode);                                                                                   \
            if (QueryClassID() == kClassID)                                                                            \
                RecordCall(this, 'A', mode);                                                                           \
        }                                                                                                              \
        void CheckConsistency() override                                                                               \
        {                                                                                                              \
            Base::CheckConsistency();                                                                                  \
            if (QueryClassID() == kClassID)                                                                            \
                RecordCall(this, 'C', 0);                                                                              \
        }                                                                                                              \
    };

// The object model's own classes, under the names the tests have always used.
using GameObject = Radir::GameObject;
using Component = Radir::Component;
using Transform = ::Transform;

STAND_IN_CLASS(RectTransform, Transform, 224)
STAND_IN_CLASS(Behaviour, Component, 8)
STAND_IN_CLASS(MonoBehaviour, Behaviour, 114)
STAND_IN_CLASS(Renderer, Component, 25)
STAND_IN_CLASS(MeshRenderer, Renderer, 23)
STAND_IN_CLASS(SpriteRenderer, Renderer, 212)
STAND_IN_CLASS(Collider2D, Behaviour, 53)
STAND_IN_CLASS(CircleCollider2D, Collider2D, 58)
STAND_IN_CLASS(BoxCollider2D, Collider2D, 61)
STAND_IN_CLASS(Joint2D, Behaviour, 230)
STAND_IN_CLASS(AnchoredJoint2D, Joint2D, 229)
STAND_IN_CLASS(HingeJoint2D, AnchoredJoint2D, 233)
STAND_IN_CLASS(TimeManager, GlobalGameManager, 5)
STAND_IN_CLASS(InputManager, GlobalGameManager, 13)
STAND_IN_CLASS(TagManager, GlobalGameManager, 78)
STAND_IN_CLASS(RenderSettings, LevelGameManager, 104)
STAND_IN_CLASS(Texture2D, NamedObject, 28)
STAND_IN_CLASS(Rigidbody2D, Component, 50)
STAND_IN_CLASS(Animator, Behaviour, 95)

#undef STAND_IN_CLASS
} // namespace stand_in

// Registers the callbacks of the object model's own classes and of the stand-ins, builds the
// registry and the manager table's class ids. Idempotent per registry.
void RegisterTestClasses();
void BuildTestClassRegistry();
