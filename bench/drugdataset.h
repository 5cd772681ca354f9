#pragma once

// Generated stand-ins for the Egyptian drug data set, shaped like the real files: a JSON list of records
// with "Name", "Active_Ingredient", "Company", "Category" and "Price" (prices as text or as numbers).

#include "core/json/jsonutil.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace tolvanex::bench {

inline const std::vector<std::string>& searchedFields() {
    static const std::vector<std::string> fields = {"Name", "Active_Ingredient", "Company", "Category"};
    return fields;
}

// Deterministic for a given count and seed.
Json generateDrugRecords(int count, uint32_t seed = 20261215);

// The generated set as an encrypted data file (the build's data-file key and IV), written once per count
// into a temporary folder that lives as long as the process. Returns its path.
QString encryptedDataSetFile(int count);

} // namespace tolvanex::bench
