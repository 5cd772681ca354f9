/*
 * Each row holds only the index of a record, and data() looks the record up in the shared list
 * whenever a view asks for a role, so no drug text is copied into the model. New rows arrive
 * through a model reset, while favourite marks sit in a separate set of trade names whose changes
 * signal just the favourite role. That set stays empty until readFavourites() or setFavourite()
 * fills it.
 */
#include "core/dose/multidrugsuggestionmodel.h"

#include "core/dose/alldrugs.h"
#include "core/dose/multidrugfavourites.h"
#include "core/dose/selectionpages.h"

namespace tolvanex::dose {

namespace {

QString suggestionTextOf(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) ? json::displayText(record[key]) : QString();
}

} // namespace

MultiDrugSuggestionModel::MultiDrugSuggestionModel(const MultiDrugList& list, QObject* parent)
    : QAbstractListModel(parent)
    , _list(list) {}

int MultiDrugSuggestionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_shown.size());
}

int MultiDrugSuggestionModel::recordAt(int row) const {
    return row >= 0 && row < int(_shown.size()) ? _shown[size_t(row)] : -1;
}

QVariant MultiDrugSuggestionModel::data(const QModelIndex& index, int role) const {
    // Guards the subscript below: an invalid index, or one from another model or past the last
    // row, gives an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int record = _shown[size_t(index.row())];
    // The record index itself is not checked, so the list must still hold the records the indexes
    // were taken from.
    const Json& r = _list.allDrugs()[size_t(record)];
    switch (role) {
    case TradeNameRole:
        return suggestionTextOf(r, kTradeName);
    case FormTitleRole:
        return titleOfNameList(suggestionTextOf(r, "sourceFile"));
    case ActiveNameRole:
        return suggestionTextOf(r, kActiveName);
    case SourceFileRole:
        return suggestionTextOf(r, "sourceFile");
    case FavouriteRole:
        return _favourites.contains(suggestionTextOf(r, kTradeName));
    case RecordRole:
        return record;
    default:
        return {};
    }
}

QHash<int, QByteArray> MultiDrugSuggestionModel::roleNames() const {
    return {{TradeNameRole, "tradeName"},   {FormTitleRole, "formTitle"}, {ActiveNameRole, "activeName"},
            {SourceFileRole, "sourceFile"}, {FavouriteRole, "favourite"}, {RecordRole, "record"}};
}

void MultiDrugSuggestionModel::setSuggestions(std::vector<int> recordIndexes) {
    beginResetModel();
    _shown = std::move(recordIndexes);
    // Done inside the reset, so views meet the new rows and their marks together.
    if (_favouritesRead)
        _readFavourites();
    endResetModel();
}

void MultiDrugSuggestionModel::readFavourites() {
    _favouritesRead = true;
    _readFavourites();
    // With no rows, index(0) would be invalid and there is nothing to repaint.
    if (!_shown.empty())
        Q_EMIT dataChanged(index(0), index(int(_shown.size()) - 1), {FavouriteRole});
}

void MultiDrugSuggestionModel::_readFavourites() {
    // Cleared before the files are touched, so a failure leaves no stale marks.
    _favourites.clear();
    if (!ensureMultiDrugFavourites())
        return;
    const QStringList names = fetchMultiDrugFavourites();
    _favourites = QSet<QString>(names.begin(), names.end());
}

void MultiDrugSuggestionModel::setFavourite(const QString& tradeName, bool favourite) {
    if (favourite == _favourites.contains(tradeName))
        return;
    if (favourite)
        _favourites.insert(tradeName);
    else
        _favourites.remove(tradeName);
    // Several rows can carry one trade name, so the loop does not stop at the first match.
    for (int row = 0; row < int(_shown.size()); ++row) {
        const QModelIndex at = index(row);
        if (at.data(TradeNameRole).toString() == tradeName)
            Q_EMIT dataChanged(at, at, {FavouriteRole});
    }
}

} // namespace tolvanex::dose
