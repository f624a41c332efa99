#pragma once

#include <optional>
#include <string>
#include <vector>

// The main bundle's information list (its keys and values) and its resources. The information
// list is empty until the program or a test sets values; resources are files of the bundle
// folder. Main thread only.

// A text value; none when the key is absent or holds an array.
std::optional<std::string> GetBundleInfoString(const std::string& key);
// An array value; empty when absent.
std::vector<std::string> GetBundleInfoArray(const std::string& key);
// Whether the key is present with any value.
bool HasBundleInfoValue(const std::string& key);
void SetBundleInfoString(const std::string& key, const std::string& value);
void SetBundleInfoArray(const std::string& key, const std::vector<std::string>& values);
void ClearBundleInfo();

// A text value read the way the platform's number and truth conversions read it: "YES", "true"
// or a non-zero number is true; the leading integer of the text, 0 without one.
bool BundleInfoTextAsBool(const std::string& text);
int BundleInfoTextAsInt(const std::string& text);

// "<bundle>/<name>.<type>" when that file exists, else empty. Names that are empty or hold a
// path separator or ".." name no resource.
std::string BundlePathForResource(const std::string& name, const std::string& type);
// Whether the asset catalog holds the named image: "<bundle>/Assets/<name>.png".
bool CatalogHasImage(const std::string& name);
