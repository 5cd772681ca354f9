#pragma once

// A generated interaction database at the size of a full commercial one: drug-like names from
// syllables (some of two words), ten pairs per name on average, each filed under one of its two drugs,
// written as the shipped asset is (one blank of indent per level).

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace tolvanex::bench {

struct Generated {
    QByteArray text;
    QString path; // the text as a file, in a temporary folder that lives as long as the process
    std::vector<std::string> names;
};

// Made once per size.
const Generated& generatedDatabase(int names);

} // namespace tolvanex::bench
