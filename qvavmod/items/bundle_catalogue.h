// The catalogue of spyware families, which says what programs each family comes with. Any thread.
#pragma once

#include <optional>
#include <unordered_map>

#include "framework/cstring.h"

// From a family's name in lower case to its programs, joined by commas.
using BundleMap = std::unordered_map<CString, CString>;

// Two installation folders hold a catalogue.
enum class CatalogueFolder { AntiSpyware, Gui };

// True when the catalogue was read to its end. What `bundleMap` held before is gone either way.
bool LoadBundleCatalogue(BundleMap& bundleMap, CatalogueFolder folder);

// `family` may be in any case.
[[nodiscard]] std::optional<CString> FindBundledPrograms(const BundleMap& bundleMap,
                                                         const CString& family);
