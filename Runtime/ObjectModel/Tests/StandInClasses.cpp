#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

// The abstract form is for classes that serve as bases, such as Behaviour or Renderer; the plain
// form is for those that tests create.
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::RectTransform)
RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(stand_in::Behaviour)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::MonoBehaviour)
RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(stand_in::Renderer)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::MeshRenderer)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::SpriteRenderer)
RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(stand_in::Collider2D)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::CircleCollider2D)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::BoxCollider2D)
RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(stand_in::Joint2D)
RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(stand_in::AnchoredJoint2D)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::HingeJoint2D)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::TimeManager)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::InputManager)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::TagManager)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::RenderSettings)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::Texture2D)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::Rigidbody2D)
RADIR_IMPLEMENT_OBJECT_CLASS(stand_in::Animator)

std::vector<stand_in::Call>* stand_in::gCalls = nullptr;

// Only hands in callbacks by class ID; the registry itself is built later. That is why
// AnchoredJoint2D can be listed before Joint2D. A class added with a macro above also needs a line
// here, or the registry will not know it.
void RegisterTestClasses()
{
    // In the engine's own registration order style: derived classes may come before their bases.
    RegisterClassCallbacks(stand_in::TimeManager::kClassID, &stand_in::TimeManager::RegisterClass);
    RegisterClassCallbacks(GlobalGameManager::kClassID, &GlobalGameManager::RegisterClass);
    RegisterClassCallbacks(GameManager::kClassID, &GameManager::RegisterClass);
    RegisterClassCallbacks(stand_in::Component::kClassID, &stand_in::Component::RegisterClass);
    RegisterClassCallbacks(EditorExtension::kClassID, &EditorExtension::RegisterClass);
    RegisterClassCallbacks(stand_in::Renderer::kClassID, &stand_in::Renderer::RegisterClass);
    RegisterClassCallbacks(stand_in::Behaviour::kClassID, &stand_in::Behaviour::RegisterClass);
    RegisterClassCallbacks(stand_in::RectTransform::kClassID, &stand_in::RectTransform::RegisterClass);
    RegisterClassCallbacks(stand_in::Transform::kClassID, &stand_in::Transform::RegisterClass);
    RegisterClassCallbacks(stand_in::MonoBehaviour::kClassID, &stand_in::MonoBehaviour::RegisterClass);
    // GameObject is the one class here with more than a register callback: it also passes an
    // initialize and a cleanup function, and leaves the argument between them null.
    RegisterClassCallbacks(Radir::GameObject::kClassID, &Radir::GameObject::RegisterClass,
        &Radir::GameObject::InitializeClass, nullptr, &Radir::GameObject::CleanupClass);
    RegisterClassCallbacks(stand_in::Collider2D::kClassID, &stand_in::Collider2D::RegisterClass);
    RegisterClassCallbacks(stand_in::AnchoredJoint2D::kClassID, &stand_in::AnchoredJoint2D::RegisterClass);
    RegisterClassCallbacks(stand_in::Joint2D::kClassID, &stand_in::Joint2D::RegisterClass);
    RegisterClassCallbacks(stand_in::MeshRenderer::kClassID, &stand_in::MeshRenderer::RegisterClass);
    RegisterClassCallbacks(stand_in::CircleCollider2D::kClassID, &stand_in::CircleCollider2D::RegisterClass);
    RegisterClassCallbacks(stand_in::SpriteRenderer::kClassID, &stand_in::SpriteRenderer::RegisterClass);
    RegisterClassCallbacks(LevelGameManager::kClassID, &LevelGameManager::RegisterClass);
    RegisterClassCallbacks(stand_in::InputManager::kClassID, &stand_in::InputManager::RegisterClass);
    RegisterClassCallbacks(stand_in::BoxCollider2D::kClassID, &stand_in::BoxCollider2D::RegisterClass);
    RegisterClassCallbacks(stand_in::TagManager::kClassID, &stand_in::TagManager::RegisterClass);
    // Scene tests depend on this being the one class registered for a level manager slot. They
    // expect a default RenderSettings in each new scene and empty entries for the other level
    // slots, so registering a class for one of those would change their results.
    RegisterClassCallbacks(stand_in::RenderSettings::kClassID, &stand_in::RenderSettings::RegisterClass);
    RegisterClassCallbacks(stand_in::HingeJoint2D::kClassID, &stand_in::HingeJoint2D::RegisterClass);
    RegisterClassCallbacks(NamedObject::kClassID, &NamedObject::RegisterClass);
    RegisterClassCallbacks(stand_in::Texture2D::kClassID, &stand_in::Texture2D::RegisterClass);
    RegisterClassCallbacks(stand_in::Rigidbody2D::kClassID, &stand_in::Rigidbody2D::RegisterClass);
    RegisterClassCallbacks(stand_in::Animator::kClassID, &stand_in::Animator::RegisterClass);
}

// Call after RegisterTestClasses, since the build works on what was registered. The slot table
// comes second because its class IDs refer to classes that the registry must already hold.
void BuildTestClassRegistry()
{
    Object::BuildClassRegistry();
    GetGameManagerTable().InitializeClassIDs();
}
