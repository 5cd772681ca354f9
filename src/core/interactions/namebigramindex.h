#pragma once

// Similarity matching over the database's names without scoring every name: an inverted index from each
// character bigram to the names holding it, with how often. A query counts, per name that shares a
// bigram with it, the bigrams they share, which gives the Sørensen–Dice score of stringsimilarity.h
// exactly; names sharing none score 0 and are never looked at. Built once with the database.

#include "core/text/stringsimilarity.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tolvanex {

class NameBigramIndex {
public:
    NameBigramIndex() = default;
    // The names in document order; ties between equal scores go to the name that comes first.
    explicit NameBigramIndex(const QStringList& names);

    // The best name scoring strictly more than 0.6, if any.
    std::optional<QString> bestMatch(const QString& text) const;
    // The best-scoring name, whatever its score, with its place in the names; among equal scores the
    // first. None when no name shares a bigram with the text.
    struct Best {
        qsizetype at;
        DiceScore score;
    };
    std::optional<Best> best(const QString& text) const;
    qsizetype size() const { return _names.size(); }
    const QString& nameAt(qsizetype at) const { return _names.at(at); }
    // The (at most) limit best-scoring names, highest first; equal scores in document order.
    QStringList mostSimilar(const QString& text, int limit) const;
    // The same with places and scores, of the names sharing a bigram with the text only.
    std::vector<Best> ranked(const QString& text, int limit) const;

private:
    struct Scored {
        std::uint32_t name;
        int common; // twice the bigrams shared
        int total;  // the bigrams of both texts, at least 1
    };
    std::vector<Scored> _scored(const QString& text) const;

    QStringList _names;
    std::vector<std::uint32_t> _bigramCount;                // per name
    QHash<QString, std::vector<std::uint32_t>> _shortForms; // forms under two characters → their names
    std::vector<std::uint32_t> _keys;                       // the bigrams, sorted
    std::vector<std::uint32_t> _postingEnds;                // per key: where its postings end
    std::vector<std::uint32_t> _postingNames;               // per key, the names holding it, ascending
    std::vector<std::uint16_t> _postingCounts;              // how often each holds it
};

using NameBigramIndexPtr = std::shared_ptr<const NameBigramIndex>;

} // namespace tolvanex
