#pragma once

// A dictionary page's suggestion list as an item model: one row per hit of the last search, in the
// hits' order. Each row keeps its entry of the shared, immutable dictionary (which the model holds
// alive), so a row's term, subtitle and line count are read from it, never looked up again; the view's
// delegate paints only the rows on screen.

#include "core/common/suggestionroles.h"
#include "core/dict/medicaldictionary.h"

#include <QAbstractListModel>
#include <memory>
#include <vector>

namespace tolvanex {

using DictionaryPtr = std::shared_ptr<const MedicalDictionary>;

class DictionaryListModel : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DictionaryListModel)
public:
    enum Role {
        EntryIndexRole = SuggestionLinesRole + 1, // the entry's place in the dictionary
    };

    explicit DictionaryListModel(QObject* parent = nullptr);
    ~DictionaryListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: the term; SuggestionSubtitleRole: its subtitle as the search mode shows it;
    // SuggestionLinesRole: the lines of the term and its subtitle; EntryIndexRole.
    QVariant data(const QModelIndex& index, int role) const override;

    // Shows the hits (places in the dictionary) of a search; generalSearch: rows show subtitles.
    void setHits(DictionaryPtr dictionary, const std::vector<int>& hits, bool generalSearch);
    const DictionaryPtr& dictionary() const { return _dictionary; }
    int entryIndexAt(int row) const; // -1 outside the rows
    // Whether every row shows as many lines (and so is as tall as every other).
    bool uniformRows() const { return _uniform; }

private:
    struct Row {
        const DictionaryEntry* entry;
        int index;
        int lines;
    };
    DictionaryPtr _dictionary;
    std::vector<Row> _rows;
    bool _generalSearch = false;
    bool _uniform = true;
};

} // namespace tolvanex
