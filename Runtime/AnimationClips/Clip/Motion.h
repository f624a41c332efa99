#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/Player/ObjectLinks/ObjectLinkList.h"

// What controllers and animators ask of a clip: duration, speeds, looping, the humanoid test and
// the links through which they hear of its changes. Abstract in the class list.
//
// Threads: main thread.
class Motion : public NamedObject
{
    RADIR_OBJECT_CLASS(Motion, NamedObject, 207)

public:
    Motion(MemoryLabel label, ObjectCreationMode mode);
    ~Motion() override;

    void CleanupBeforeDestroy() override;

    virtual float GetDuration() = 0;
    virtual float GetAverageAngularSpeed() = 0;
    virtual Vector3f GetAverageSpeed() = 0;
    virtual float GetApparentSpeed() = 0;
    virtual bool IsHumanMotion() = 0;
    virtual bool IsLooping() = 0;
    virtual bool IsLegacy() = 0;
    // Links the other object's list with this motion's dependents both ways.
    virtual void LinkDependency(ObjectLinkList& other);

    ObjectLinkList& GetDependents() { return m_Dependents; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    ObjectLinkList m_Dependents;
};
