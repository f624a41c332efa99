/*
 * Chooses how an engine object is destroyed: one entry point decides by whether the application is
 * playing, the other by whether it runs in the editor. Both do nothing for an object that fails
 * the engine's object test.
 */
#include "ScriptApi/Widgets/Masking/DestroyHelper.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{

void DestroyHelper::Destroy(RadirEngine::Object* object)
{
    if (!RadirEngine::Object::op_Implicit(object))
        return;
    if (!Application::get_isPlaying())
    {
        RadirEngine::Object::DestroyImmediateNoAssets(object);
        return;
    }
    // Only a game object is detached; a component or an asset has no parent of its own to leave.
    if (managed::IsInstanceOf(object, managed::ClassOf<GameObject>()))
        static_cast<GameObject*>(object)->get_transform()->set_parent(nullptr);
    RadirEngine::Object::DestroyNow(object);
}

void DestroyHelper::DestroyImmediate(RadirEngine::Object* object)
{
    if (!RadirEngine::Object::op_Implicit(object))
        return;
    // Tests the editor and not play mode, so playing inside the editor still takes the immediate
    // path, unlike Destroy.
    if (Application::get_isEditor())
        RadirEngine::Object::DestroyImmediateNoAssets(object);
    else
        RadirEngine::Object::DestroyNow(object);
}

RADIR_MANAGED_CLASS(DestroyHelper, managed::Object, kWidgetsNamespace, "DestroyHelper")
{
    builder.Abstract().Sealed();
    RADIR_METHOD(Destroy);
    RADIR_METHOD(DestroyImmediate);
}
} // namespace RadirEngine::UI
