/*
 * Maps former field names to present ones, keyed by the record's type string; a stored
 * ControllerConstant field named m_HumanLayerArray, for example, is then read into m_LayerArray.
 */
#include "Runtime/AnimationCore/Constants/AnimatorFieldRenames.h"

#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

void RegisterAnimatorFieldRenames()
{
    TypeTreeReadTransfer::RegisterFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    TypeTreeReadTransfer::RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    TypeTreeReadTransfer::RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    TypeTreeReadTransfer::RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
    TypeTreeReadTransfer::RegisterFieldRename("StateConstant", "m_ID", "m_PathID");
}
