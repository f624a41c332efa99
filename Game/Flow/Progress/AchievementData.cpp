/*
 * Keeps one percent per achievement identifier in a dictionary that the constructor creates. Each
 * method also copes with a missing table: reading gives 0, clearing does nothing and writing
 * creates the table first.
 */
#include "Game/Flow/Progress/AchievementData.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void AchievementData::Construct()
{
    percentById = PercentTable::New();
}

float AchievementData::GetPercent(managed::String* id)
{
    float percent = 0.0f;
    return percentById != nullptr && id != nullptr && percentById->TryGetValue(id, percent) ? percent : 0.0f;
}

void AchievementData::SetPercent(managed::String* id, float percent)
{
    if (percentById == nullptr)
        percentById = PercentTable::New();
    // A second percent for the same id replaces the first, even when it is lower.
    percentById->set_Item(id, percent);
}

void AchievementData::Clear()
{
    if (percentById != nullptr)
        percentById->Clear();
}

RADIR_MANAGED_CLASS(AchievementData, managed::Object, kGameNamespace, "AchievementData")
{
    builder.Serializable();
    RADIR_FIELD(percentById).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetPercent);
    RADIR_METHOD(SetPercent);
    RADIR_METHOD(Clear);
    RADIR_METHOD(IsEarned);
}
} // namespace Game
