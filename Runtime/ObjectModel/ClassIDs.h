#pragma once

// Class ids that code refers to by number: classes of higher layers, classes not built yet, or
// places where including the class would pull in more than its id. Classes at hand use their own
// kClassID.
inline constexpr int kGameObjectClassID = 1;
inline constexpr int kComponentClassID = 2;
inline constexpr int kTransformClassID = 4;
inline constexpr int kGlobalGameManagerClassID = 6;
inline constexpr int kMissingComponentClassID = 17;
inline constexpr int kMaterialClassID = 21;
inline constexpr int kTextureClassID = 27;
inline constexpr int kTexture2DClassID = 28;
inline constexpr int kMeshClassID = 43;
inline constexpr int kShaderClassID = 48;
inline constexpr int kAnimationClipClassID = 74;
inline constexpr int kAnimatorClassID = 95;
inline constexpr int kMonoBehaviourClassID = 114;
inline constexpr int kMonoScriptClassID = 115;
inline constexpr int kFontClassID = 128;
inline constexpr int kAssetBundleClassID = 142;
inline constexpr int kSpriteRendererClassID = 212;
inline constexpr int kSpriteClassID = 213;
inline constexpr int kScriptedObjectClassID = 218;
inline constexpr int kRectTransformClassID = 224;
