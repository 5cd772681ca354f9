#pragma once

// The drug-selection page of the calculator, one class for every dosage form: it loads the form's name
// list (and checks its calculator file), lists the drugs that match the search field with a favourite
// heart each, keeps the form's favourites, and on a choice writes SelectedDrugState and opens the
// calculator. A form whose calculator is not built yet lists its drugs and opens nothing.

#include "core/dose/selectionpages.h"
#include "ui/common/pageload.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/kit/page.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tolvanex {

class SearchControls;

// The texts of a selection page's search help dialog (the Multi Drug Calculator adds to the all-syrups
// page's).
SearchHelpContent selectionSearchHelp(const dose::SelectionPageSpec& spec);

class DrugSelectionPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugSelectionPage)
public:
    explicit DrugSelectionPage(const dose::SelectionPageSpec& spec, QWidget* parent = nullptr);
    ~DrugSelectionPage() override;

    static DrugSelectionPage* create(dose::SelectionPage page);

    const dose::SelectionPageSpec& spec() const { return _spec; }
    const Json& nameList() const { return _names; }
    bool loaded() const { return _loaded; }
    // The name list's read, which runs on a worker as the page opens.
    const PageLoad<Json>& pageLoad() const { return _load; }
    QLineEdit* searchField() const { return _search; }
    QListWidget* suggestionList() const { return _list; }
    SearchControls* searchControls() const { return _controls; }
    QPushButton* favouritesButton() const { return _favourites; }
    // The trade names the list shows now, in order.
    QStringList shownTradeNames() const;

    // Writes the drug into SelectedDrugState and opens its calculator on navigator's page stack.
    void choose(const Json& record, bool onRootNavigator = false);
    void openFavourites();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* _buildBody();
    void loadJsonData();
    void _showSuggestions();
    QWidget* _row(const Json& record);
    void _showSearchHelpDialog();
    void _placeFavouritesButton();

    const dose::SelectionPageSpec& _spec;
    Json _names = Json::array();
    bool _loaded = false;
    SearchControls* _controls = nullptr;
    QLineEdit* _search = nullptr;
    QListWidget* _list = nullptr;
    QPushButton* _favourites = nullptr;
    std::vector<int> _shown;
    PageLoad<Json> _load{this};
};

} // namespace tolvanex
