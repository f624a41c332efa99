#pragma once

#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Materials/Material.h"

// How renderers name their materials in references and stored fields.
using MaterialPPtr = PPtr<Radir::Material>;
