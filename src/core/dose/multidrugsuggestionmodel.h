#pragma once

// The Multi Drug Calculator's suggestions as an item model: one row per suggested record of the eight
// name lists, with what its card shows (trade name, active name, the list it came from and that list's
// title) and whether it is a favourite. The page's delegate paints the rows, so a search never builds a
// widget per drug. The favourites of the seven form files are read once per search rather than once
// per row, and a save made here is taken over without reading the file again.

#include "core/dose/multidruglist.h"

#include <QAbstractListModel>
#include <QSet>
#include <vector>

namespace tolvanex::dose {

class MultiDrugSuggestionModel : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MultiDrugSuggestionModel)
public:
    enum Role {
        TradeNameRole = Qt::DisplayRole,
        FormTitleRole = Qt::ToolTipRole, // the title of the record's name list ("Syrups", ...)
        ActiveNameRole = Qt::UserRole + 1,
        SourceFileRole, // the name list's asset path
        FavouriteRole,
        RecordRole, // the record's index in allDrugs()
    };

    // list outlives the model; its allDrugs() stays as it is while rows are shown.
    explicit MultiDrugSuggestionModel(const MultiDrugList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The records to show, as indexes into allDrugs(). Once the favourites have been read, they are
    // read again with every new set of rows.
    void setSuggestions(std::vector<int> recordIndexes);
    // Reads the seven form files (made first when missing; an unreadable one ends the reading as in
    // isMultiDrugFavourite, and a failure to make them leaves every heart outlined). The page calls
    // it when the rows are first shown.
    void readFavourites();
    const std::vector<int>& suggestions() const { return _shown; }
    int recordAt(int row) const; // -1 outside the rows

    bool isFavourite(const QString& tradeName) const { return _favourites.contains(tradeName); }
    // After a save of this name's form file: every row of the name shows the saved state.
    void setFavourite(const QString& tradeName, bool favourite);

private:
    void _readFavourites();

    const MultiDrugList& _list;
    std::vector<int> _shown;
    QSet<QString> _favourites;
    bool _favouritesRead = false;
};

} // namespace tolvanex::dose
