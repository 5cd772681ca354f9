#pragma once

// The two assets both prescription pages read: assets/instructions.json (disease name → an object whose
// "content" is the instructions text) and assets/disease_info.json (disease name → the information
// text). Both are plain JSON objects kept in file order.

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <memory>

namespace tolvanex {

// An error the program raises with a message reads "Exception: " followed by the message wherever a
// page shows its text.
QString exceptionText(const QString& message);

inline const QString kInstructionsAsset = QStringLiteral(":/assets/instructions.json");
inline const QString kDiseaseInfoAsset = QStringLiteral(":/assets/disease_info.json");

using GuideAssetPtr = std::shared_ptr<const Json>; // a JSON object, never null once loaded

// Reads and parses an asset that must hold one JSON object. Any failure (missing, not JSON, not an
// object) is the one text the page shows after "Error: ", exceptionText("Error loading data"). Never
// throws; safe on a worker.
Result<GuideAssetPtr> loadGuideAsset(const QString& path);

inline Result<GuideAssetPtr> _getInstructions() {
    return loadGuideAsset(kInstructionsAsset);
}
inline Result<GuideAssetPtr> _getInfo() {
    return loadGuideAsset(kDiseaseInfoAsset);
}

} // namespace tolvanex
