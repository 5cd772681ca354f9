#pragma once

// The Multi Drug Calculator: the eight name lists of the dosage forms searched at once, the drugs the
// user gathers from them, and the hand-over of that list to the all-drugs calculator ("Calculate") or
// the interaction checker ("Interactions").

#include "core/base/latestresult.h"
#include "core/dose/multidruglist.h"
#include "ui/common/favouriteheart.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tolvanex {

namespace dose {
class MultiDrugSuggestionModel;
}

struct AppConfig;
class CardListView;
class FavouritesDialog;
class Services;
class SearchControls;

class PediatricDosageCalculatorAll : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PediatricDosageCalculatorAll)
public:
    explicit PediatricDosageCalculatorAll(const AppConfig& config, QWidget* parent = nullptr);
    ~PediatricDosageCalculatorAll() override;

    const dose::MultiDrugList& list() const { return _list; }
    // The name lists are read on a worker as the page is built; until then nothing is suggested.
    bool loaded() const { return _loaded; }
    // The hearts have read the favourites files (set up on a worker when the page first shows).
    bool favouritesRead() const { return _favouritesRead; }
    QThread* readThread() const { return _load.readThread(); }
    QLineEdit* searchField() const { return _search; }
    // The suggestions: a list painted from the model, one row per suggested drug.
    CardListView* suggestionList() const { return _suggestions; }
    dose::MultiDrugSuggestionModel* suggestions() const { return _model; }
    QPushButton* button(const QString& text) const;

    // The heart of a suggestion row, in the list's viewport coordinates, and what it shows.
    QRect heartRect(int row) const;
    bool heartShowsFavourite(int row) const;
    // A tap on a row's heart: the drug's form file changes, the heart once it has been saved.
    void toggleHeart(int row);

    // A suggestion row chosen (index into the shown suggestions).
    void chooseSuggestion(int row);
    void removeDrug(int index);
    void calculate();
    void interactions();
    // "Favorites": the favourites of every form in a dialog whose "+" adds one to the list.
    FavouritesDialog* showFavoritesDialog();
    void addFavoriteToAddedDrugs(const QString& tradeName);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _showSuggestions();
    void _rebuildAdded();
    void _showCalculatorHelpDialog();

    const AppConfig& _config;
    dose::MultiDrugList _list;
    FavouriteHeartConfig _heart;
    SearchControls* _controls = nullptr;
    QLineEdit* _search = nullptr;
    dose::MultiDrugSuggestionModel* _model = nullptr;
    CardListView* _suggestions = nullptr;
    QRect _hoveredHeart;
    bool _favouritesSetUp = false; // asked for as the page first showed
    bool _favouritesRead = false;
    LatestResult<bool> _favouritesSetUpWork{this};
    QVBoxLayout* _addedColumn = nullptr;
    QList<QPushButton*> _buttons;
    bool _loaded = false;
    PageLoad<Json> _load{this};
};

// What the workspace page catalogue opens as "Ultra Ped. Calc.".
Page* createMultiDrugCalculatorPage(Services& services);

} // namespace tolvanex
