#pragma once

// A generated word-parts dictionary of 20,000 entries built from real stems, so that queries hit some
// entries and are near-misses for many: as JSON text, and as the page's enciphered asset.

#include <QByteArray>
#include <QString>

namespace tolvanex::bench {

constexpr int kGeneratedWordParts = 20000;

const QByteArray& generatedWordPartsText();

// The text enciphered with the build's data-file key and IV, written once into a temporary folder that
// lives as long as the process. Returns its path.
QString encryptedWordPartsFile();

} // namespace tolvanex::bench
