/*
 * Turns search hits into rows that a view can read without further lookups. setHits swaps the
 * dictionary, the search mode and the rows inside one model reset; data then answers from the
 * entry pointer stored in each row. Those pointers stay good because _dictionary shares ownership
 * of the entries they point into.
 */
#include "core/dict/dictionarylistmodel.h"

namespace tolvanex {

DictionaryListModel::DictionaryListModel(QObject* parent)
    : QAbstractListModel(parent) {}

DictionaryListModel::~DictionaryListModel() = default;

int DictionaryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant DictionaryListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = _rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.entry->term;
    case SuggestionSubtitleRole:
        return MedicalDictionary::subtitleOf(_dictionary->kind(), *row.entry, _generalSearch);
    case SuggestionLinesRole:
        return row.lines;
    case EntryIndexRole:
        return row.index;
    default:
        return {};
    }
}

void DictionaryListModel::setHits(DictionaryPtr dictionary, const std::vector<int>& hits,
                                  bool generalSearch) {
    beginResetModel();
    _dictionary = std::move(dictionary);
    _generalSearch = generalSearch;
    _rows.clear();
    _rows.reserve(hits.size());
    _uniform = true;
    // A null dictionary goes with an empty hit list only; the kind chosen here is then read by no
    // row.
    const DictionaryKind kind = _dictionary ? _dictionary->kind() : DictionaryKind::WordParts;
    for (int i : hits) {
        Q_ASSERT(_dictionary && i >= 0 && i < _dictionary->size());
        const DictionaryEntry& e = _dictionary->at(i);
        const int lines = 1 + e.termBreaks + MedicalDictionary::subtitleLinesOf(kind, e, generalSearch);
        // Each row is compared with the first: line counts 1, 1, 2 make the flag false, and it
        // stays so. No rows, or one, count as uniform.
        _uniform = _uniform && (_rows.empty() || _rows.front().lines == lines);
        _rows.push_back(Row{&e, i, lines});
    }
    endResetModel();
}

int DictionaryListModel::entryIndexAt(int row) const {
    return row >= 0 && size_t(row) < _rows.size() ? _rows[size_t(row)].index : -1;
}

} // namespace tolvanex
