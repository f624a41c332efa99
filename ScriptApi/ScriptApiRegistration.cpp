#include "ScriptApi/ScriptApiRegistration.h"

#include "Runtime/Mono/EngineScriptImage.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/Coroutine.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/RadirException.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

void RegisterScriptApi()
{
    using namespace RadirEngine;
    static const managed::ImageDefinition classes = managed::MakeImageDefinition<Object, HideFlags, RadirException,
        Component, SendMessageOptions, Behaviour, Transform, GameObject, CoroutineWaitBase, Coroutine, Vector3,
        Quaternion>(kEngineScriptImageName);
    AddEngineScriptClasses(classes.classes, classes.classCount);
}
