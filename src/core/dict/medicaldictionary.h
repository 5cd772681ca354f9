#pragma once

// The two medical dictionaries behind the dictionary menu: word parts (each term with a type and a
// definition) and abbreviations (each with its meaning). Each ships as an encrypted asset holding a JSON
// array of groups; the groups are folded into one dictionary in file order. A dictionary is immutable
// once loaded; its searched texts are normalised once, so a query only normalises itself.

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tolvanex {

class SearchIndex;

enum class DictionaryKind { WordParts, Abbreviations };

struct DictionaryEntry {
    QString term;
    // Word parts: whether the entry is an object (only those have a type and definition, and only a
    // non-empty object is shown in the entry panel). An absent or null field reads as "".
    bool isObject = false;
    bool isEmptyObject = true;
    QString type;
    QString definition;
    // Abbreviations: the meaning.
    QString meaning;
    // The line breaks of the term and of the general-search subtitle, counted once when read.
    int termBreaks = 0;
    int subtitleBreaks = 0;
};

class MedicalDictionary {
public:
    // The empty dictionary a page holds until its data have arrived: every search finds nothing.
    MedicalDictionary();
    explicit MedicalDictionary(DictionaryKind kind);

    static QString assetPath(DictionaryKind kind); // ":/assets/dict_rps.json", ":/assets/dict_abbr.json"

    // Folds the groups of a decrypted document. Throws JsonError when the text is not JSON, not an array
    // of objects, or (abbreviations) a meaning is not a text. A term found in several groups keeps the
    // place of its first occurrence and the value of its last.
    static MedicalDictionary parse(DictionaryKind kind, QByteArrayView jsonText);
    // Reads the kind's asset (or the given file), decrypts it and parses it; fails with a message fit to
    // show after "Error loading data: " (missing, not our encryption, not a dictionary). Never throws;
    // safe on a worker.
    static Result<MedicalDictionary> load(DictionaryKind kind);
    static Result<MedicalDictionary> load(DictionaryKind kind, const QString& path);

    DictionaryKind kind() const { return _kind; }
    int size() const { return int(_entries.size()); }
    bool isEmpty() const { return _entries.empty(); }
    const DictionaryEntry& at(int i) const { return _entries[size_t(i)]; }
    int indexOf(const QString& term) const; // -1 when absent

    // The suggestions for a query as typed (not trimmed), in dictionary order. An empty query lists
    // every term. General search also tries the word part's type and definition, or the abbreviation's
    // meaning; with it off the term alone is tried, and Start (fromBeginning) also wants the lower-cased
    // term to begin with the first character of the lower-cased query.
    std::vector<int> search(const QString& query, bool generalSearch, bool fromBeginning) const;

    // A suggestion row's second line: "type: definition" for a word part that is an object, the meaning
    // of an abbreviation; empty with general search off (and for word parts that are not objects).
    QString subtitle(int i, bool generalSearch) const;
    static QString subtitleOf(DictionaryKind kind, const DictionaryEntry& e, bool generalSearch);
    // How many lines that subtitle holds (0 when it is empty), without building it or reading its text.
    static int subtitleLinesOf(DictionaryKind kind, const DictionaryEntry& e, bool generalSearch);

    // The suggestion rows for a query: the terms that search() finds and each one's subtitle, taken from
    // the entry of each hit in the same pass.
    struct SuggestionRows {
        QStringList terms;
        QStringList subtitles;
    };
    SuggestionRows suggestionRows(const QString& query, bool generalSearch, bool fromBeginning) const;

    // Whether choosing the entry shows the entry panel: a term with a non-empty entry object (word
    // parts) or a non-empty meaning (abbreviations).
    bool hasPanel(int i) const;

private:
    void _buildIndex();

    DictionaryKind _kind = DictionaryKind::WordParts;
    std::vector<DictionaryEntry> _entries;
    std::shared_ptr<const SearchIndex> _index;
};

} // namespace tolvanex
