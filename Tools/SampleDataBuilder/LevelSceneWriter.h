#pragma once

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Math/LayerMask.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <map>
#include <string>
#include <vector>

// Makes a game scene's objects: game objects with their components, and one script asset per
// script class, which sort before everything else (a behaviour read before its script finds no
// class to read its fields with).
class LevelSceneWriter
{
public:
    LevelSceneWriter(SampleDataSession& session, std::vector<WriteObjectEntry>& entries)
        : m_Session(session)
        , m_Entries(entries)
    {
    }

    bool ok() const { return m_Ok; }
    SampleDataSession& Session() { return m_Session; }

    Radir::GameObject* Object(const char* name, float x, float y, Transform* parent = nullptr)
    {
        return Make(name, Transform::kClassID, x, y, parent);
    }

    // A UI element: a rect transform and a canvas renderer, stretched over its parent.
    Radir::GameObject* UiObject(const char* name, Transform* parent);

    // A game object with a rect transform alone, stretched over its parent (a canvas or a group).
    Radir::GameObject* RectObject(const char* name, Transform* parent);

    template<class T> T* Native(Radir::GameObject& gameObject)
    {
        T* component = m_Session.Create<T>();
        if (component == nullptr)
        {
            m_Ok = false;
            return nullptr;
        }
        gameObject.AttachComponent(*component);
        Add(component);
        return component;
    }

    // The script component of the class (its fields made by the runtime), as its script object.
    template<class T> T* Script(Radir::GameObject* gameObject, const char* image = kGameImageName)
    {
        if (gameObject == nullptr)
            return Fail<T>();
        managed::Class* klass = managed::ClassOf<T>();
        MonoScript* script = ScriptAsset(klass->GetName(), klass->GetNamespace(), image);
        MonoBehaviour* behaviour = script != nullptr ? m_Session.Create<MonoBehaviour>() : nullptr;
        if (behaviour == nullptr)
            return Fail<T>();
        gameObject->AttachComponent(*behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script));
        Add(behaviour);
        auto* instance = static_cast<T*>(static_cast<void*>(behaviour->GetInstance()));
        return instance != nullptr ? instance : Fail<T>();
    }

    // An object of the session (an asset of the scene): stored once added.
    template<class T> T* Create()
    {
        T* object = m_Session.Create<T>();
        if (object == nullptr)
            m_Ok = false;
        return object;
    }

    void Add(::Object* object) { m_Entries.push_back({object, m_NextPathID++}); }

    // Stored active, yet not activated here: an active game object would awake its scripts in the
    // builder, with none of the scene around them.
    void Activate(Radir::GameObject* gameObject) { m_Active.push_back(gameObject); }

    // Scripts first, then the rest in the order made.
    void Finish();

private:
    template<class T> T* Fail()
    {
        m_Ok = false;
        return nullptr;
    }

    Radir::GameObject* Make(const char* name, int transformClass, float x, float y, Transform* parent);
    MonoScript* ScriptAsset(const char* className, const char* namespaze, const char* image);

    SampleDataSession& m_Session;
    std::vector<WriteObjectEntry>& m_Entries;
    std::map<std::string, MonoScript*> m_Scripts;
    std::vector<Radir::GameObject*> m_Active;
    int64_t m_NextScriptPathID = 1;
    int64_t m_NextPathID = 1000;
    bool m_Ok = true;
};

// The script object of an engine object, as the script class T.
template<class T> T* Wrapper(::Object* object)
{
    return object != nullptr ? static_cast<T*>(static_cast<void*>(GetManagedWrapper(object))) : nullptr;
}

inline managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

inline RadirEngine::AnimationCurve* Ease(float from, float to, float seconds = 1.0f)
{
    return RadirEngine::AnimationCurve::MakeEaseCurve(0.0f, from, seconds, to);
}

// The mask of the one layer.
inline RadirEngine::LayerMask Mask(int layer)
{
    RadirEngine::LayerMask mask {};
    mask.m_Mask = 1 << layer;
    return mask;
}
