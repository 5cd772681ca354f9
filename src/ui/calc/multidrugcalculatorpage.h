#pragma once

// The Multi Drug Calculator: the eight name lists of the dosage forms searched at once, the drugs the
// user gathers from them, and the hand-over of that list to the all-drugs calculator ("Calculate") or
// the interaction checker ("Interactions").

#include "core/dose/multidruglist.h"
#include "ui/kit/page.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace tolvanex {

struct AppConfig;
class FavouriteHeart;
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
    QLineEdit* searchField() const { return _search; }
    QListWidget* suggestionList() const { return _suggestions; }
    QPushButton* button(const QString& text) const;

    // The heart of a shown suggestion row.
    FavouriteHeart* heart(int row) const;

    // A suggestion row chosen (index into the shown suggestions).
    void chooseSuggestion(int row);
    void removeDrug(int index);
    void calculate();
    void interactions();
    // "Favorites": the favourites of every form in a dialog whose "+" adds one to the list.
    FavouritesDialog* showFavoritesDialog();
    void addFavoriteToAddedDrugs(const QString& tradeName);

private:
    void _showSuggestions();
    void _rebuildAdded();
    void _showCalculatorHelpDialog();

    const AppConfig& _config;
    dose::MultiDrugList _list;
    std::vector<int> _shown;
    SearchControls* _controls = nullptr;
    QLineEdit* _search = nullptr;
    QListWidget* _suggestions = nullptr;
    QVBoxLayout* _addedColumn = nullptr;
    QList<QPushButton*> _buttons;
};

// What the workspace page catalogue opens as "Ultra Ped. Calc.".
Page* createMultiDrugCalculatorPage(Services& services);

} // namespace tolvanex
