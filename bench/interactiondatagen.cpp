/*
 * Builds an interaction database as JSON text, writes it to a file and keeps text, path and names
 * in a cache by size. One seeded generator draws the unique names first, then the pairs, then a
 * severity for each pair while the text is put together, so adding or moving a draw changes
 * everything after it. Drugs are plain indices into the name list until the text is written.
 */
#include "interactiondatagen.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <random>

namespace tolvanex::bench {

namespace {

// Drug-like names from syllables, unique, lower case, some of two words.
std::vector<std::string> generatedNames(int count, std::mt19937& rng) {
    static const char* syllables[] = {"am",  "ox",  "ci",  "lin", "pra", "zo",  "le",  "met", "for", "min",
                                      "war", "fa",  "rin", "ses", "tra", "dol", "ce",  "fu",  "rox", "ime",
                                      "val", "sar", "tan", "flu", "co",  "na",  "zol", "dex", "pam", "ol"};
    std::uniform_int_distribution<int> syllable(0, int(std::size(syllables)) - 1);
    std::uniform_int_distribution<int> length(2, 5);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> names;
    QSet<QByteArray> seen;
    while (int(names.size()) < count) {
        std::string n;
        const int parts = length(rng);
        for (int i = 0; i < parts; ++i)
            n += syllables[syllable(rng)];
        // About 15 in 100 names get a second word. The second percent draw happens only for those,
        // and splits them roughly evenly between the two salts.
        if (percent(rng) < 15)
            n += percent(rng) < 50 ? " sodium" : " hydrochloride";
        // A repeated name is dropped without counting, so the loop draws until `count` different
        // names are there.
        if (seen.contains(QByteArray::fromStdString(n)))
            continue;
        seen.insert(QByteArray::fromStdString(n));
        names.push_back(n);
    }
    return names;
}

// Ten pairs per name on average, each filed under one of its two drugs.
} // namespace

const Generated& generatedDatabase(int names) {
    static QHash<int, Generated> cache;
    if (cache.contains(names))
        return cache[names];
    // The size is part of the seed: each size has its own repeatable data, not a longer or shorter
    // cut of another.
    std::mt19937 rng(20261215u + unsigned(names));
    Generated g;
    g.names = generatedNames(names, rng);
    static const char* severities[] = {"contraindicated", "serious", "monitor", "minor"};
    std::uniform_int_distribution<int> other(0, names - 1);
    std::uniform_int_distribution<int> severity(0, 3);
    std::vector<std::vector<int>> partners(static_cast<size_t>(names));
    for (int p = 0; p < names * 10; ++p) {
        const int a = other(rng);
        int b = other(rng);
        // A drug is not paired with itself: with 500 names, a = b = 499 gives b = 500 % 500 = 0.
        // This needs at least two names.
        if (b == a)
            b = (a + 1) % names;
        partners[size_t(a)].push_back(b);
    }
    // As the asset is written: every member on a line of its own, one blank of indent per level.
    std::string out = "{\n";
    for (int i = 0; i < names; ++i) {
        if (i)
            out += ",\n";
        out += " \"" + g.names[size_t(i)] + "\": {\n  \"detailed_interactions\": {";
        bool first = true;
        for (int b : partners[size_t(i)]) {
            out += first ? "\n" : ",\n";
            first = false;
            out += "   \"" + g.names[size_t(b)] + "\": [\n    {\n     \"severity\": \"" +
                   severities[severity(rng)] + "\",\n     \"description\": \"" + g.names[size_t(i)] +
                   " raises the levels of " + g.names[size_t(b)] +
                   "; watch for toxicity and adjust the dose.\"\n    }\n   ]";
        }
        // A drug without partners closes its empty object on the same line; otherwise both braces
        // go on lines of their own.
        out += first ? "}\n }" : "\n  }\n }";
    }
    out += "\n}\n";
    g.text = QByteArray::fromStdString(out);
    static QTemporaryDir dir;
    g.path = dir.filePath(QStringLiteral("drug_interactions_%1.json").arg(names));
    QFile file(g.path);
    // A file that cannot be opened or takes too few bytes leaves the path empty, while text and
    // names stay usable.
    if (!file.open(QIODevice::WriteOnly) || file.write(g.text) != g.text.size())
        g.path.clear();
    return cache[names] = std::move(g);
}

} // namespace tolvanex::bench
