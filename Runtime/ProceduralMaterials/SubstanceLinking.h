#pragma once

#include <vector>

class ProceduralMaterialData;

// Links a batch of records into one block of linked data and one kit handle, shared through one
// handle record by every record that survives; the others get the unusable flag. Substance
// worker only.
void PackSubstances(std::vector<ProceduralMaterialData*>& records);
void MarkRecordsUnusable(const std::vector<ProceduralMaterialData*>& records);
