#include "Tools/SampleDataBuilder/SampleMenuScenes.h"

#include "Game/Flow/BootSequence.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"
#include "Tools/SampleDataBuilder/SampleScene.h"

namespace
{
// The scene's main camera: orthographic, size 5, looking at the origin from in front of it.
Camera* MainCamera(LevelSceneWriter& writer, const float (&background)[4])
{
    Radir::GameObject* cameraObject = writer.Object("Main Camera", 0.0f, 0.0f);
    if (cameraObject == nullptr)
        return nullptr;
    cameraObject->SetTag(5);
    cameraObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, -10.0f));
    Camera* camera = writer.Native<Camera>(*cameraObject);
    if (camera != nullptr)
    {
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);
        camera->SetClearFlags(Camera::kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(background[0], background[1], background[2], background[3]));
    }
    writer.Activate(cameraObject);
    return camera;
}

SpriteRenderer* Block(LevelSceneWriter& writer, Sprite& sprite, const char* name, Transform* parent, float x, float y,
    float width, float height, const ColorRGBAf& colour)
{
    Radir::GameObject* block = writer.Object(name, x, y, parent);
    if (block == nullptr)
        return nullptr;
    block->GetTransform()->SetLocalScale(Vector3f(width, height, 1.0f));
    SpriteRenderer* renderer = writer.Native<SpriteRenderer>(*block);
    if (renderer != nullptr)
    {
        renderer->SetMaterialCount(1);
        renderer->SetMaterialInstanceID(SpriteRenderer::GetDefaultMaterialInstanceID(), 0);
        renderer->SetSprite(sprite.GetInstanceID());
        renderer->SetColor(colour);
    }
    writer.Activate(block);
    return renderer;
}

bool Finish(SampleDataSession& session, LevelSceneWriter& writer, std::vector<WriteObjectEntry>& entries)
{
    int64_t pathID = 100000;
    if (!writer.ok() || !AddSampleLevelManagers(session, entries, pathID))
        return false;
    writer.Finish();
    return true;
}
} // namespace

bool BuildSampleBootScene(SampleDataSession& session, Sprite& sprite, RuntimeAnimatorController& splash,
    std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    MainCamera(writer, kSampleSplashBackground);
    const ColorRGBAf title(kSampleSplashTitle[0], kSampleSplashTitle[1], kSampleSplashTitle[2], kSampleSplashTitle[3]);
    Block(writer, sprite, "Splash title", nullptr, 0.0f, kSampleSplashTitleY, kSampleSplashTitleWidth,
        kSampleSplashTitleHeight, title);
    // The animator's child moves in its parent's units: a bar of 1 x 0.3 sliding under the title.
    Radir::GameObject* splashObject = writer.Object("Splash", 0.0f, -1.5f);
    if (splashObject == nullptr)
        return false;
    writer.Activate(splashObject);
    Block(writer, sprite, kSampleSwayTargetPath, splashObject->GetTransform(), 0.0f, 0.0f, 1.0f, 0.3f,
        ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // After its child: the animator binds when the scene is awake.
    Animator* animator = writer.Native<Animator>(*splashObject);
    if (animator == nullptr)
        return false;
    animator->SetRuntimeAnimatorController(&splash);
    Radir::GameObject* bootObject = writer.Object("Boot", 0.0f, 0.0f);
    writer.Activate(bootObject);
    if (auto* boot = writer.Script<Game::BootSequence>(bootObject))
    {
        boot->startMode = Game::BootSequence::kNormalStart;
        boot->animator = Wrapper<RadirEngine::Animator>(animator);
    }
    return Finish(session, writer, entries);
}

bool BuildSampleMenuScene(SampleDataSession& session, std::vector<WriteObjectEntry>& entries)
{
    LevelSceneWriter writer(session, entries);
    MainCamera(writer, kSampleMenuBackground);
    return Finish(session, writer, entries);
}
