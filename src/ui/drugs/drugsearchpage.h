#pragma once

// What the Egyptian and the Saudi drug search pages share: the app bar ("Manager" and help), the search
// controls and field, the result list, the speed dial with "Favorites", the loading barrier, the
// loader's error message and the new-version notice. A row opens the drug's details page (trade-name
// mode) or the list of drugs that share the row's value; a long press copies its title. The two pages
// differ in when and where they search and in how their loading flag lives.

#include "core/drugs/drugsearch.h"
#include "ui/kit/page.h"

class QLineEdit;
class QPushButton;

namespace tolvanex {

class DrugResultsModel;
class DrugResultsView;
class LoadingBarrier;
class SearchControls;
class Services;
class SpeedDial;
struct SearchHelpContent;

class DrugSearchPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugSearchPage)
public:
    ~DrugSearchPage() override;

    DrugCountry country() const { return _country; }
    SearchControls* searchControls() const { return _controls; }
    QLineEdit* searchField() const { return _field; }
    DrugResultsView* resultsView() const { return _view; }
    DrugResultsModel* results() const { return _model; }
    LoadingBarrier* barrier() const { return _barrier; }
    SpeedDial* speedDial() const { return _dial; }
    QPushButton* managerButton() const { return _manager; }

    // The country's load has begun (startLoad asks for it; it begins once the first frame is out).
    bool loadBegun() const { return _loadBegun; }
    // Should no frame come, the load begins this long after it was asked for.
    static constexpr int kLoadStartLatestMs = 100;

    // The data set the shown rows point into; null before any result.
    DrugDataSetPtr shownDataSet() const;

    // What a tap and a long press on a row do.
    void openRow(int row);
    void copyRow(int row);
    // The speed dial's "Favorites", and its open action for a tapped name.
    void openFavorites();
    void openFavourite(const QString& name);

    // The custom drug set: the row's "+" adds the row's first record unless a record of that name is
    // already there; the speed dial's "Make a Custom Set" and "Load a Custom Set" open its dialogs.
    const std::vector<Json>& customDrugSet() const { return _customDrugSet; }
    void addToCustomDrugSet(int row);
    void showCustomDrugSetDialog();
    void showFilesInDialog();

Q_SIGNALS:
    // A result was put on the list (also an empty one).
    void resultsShown();

protected:
    DrugSearchPage(Services& services, DrugCountry country, QWidget* parent = nullptr);

    // The text in the search field changed (forced: the General Search switch, which searches again).
    virtual void search(const QString& text, bool forced) = 0;
    // The manager page that replaces this one.
    virtual Page* createManager() = 0;
    virtual SearchHelpContent helpContent() const = 0;
    // The country's process-wide list and its loaded flag.
    DrugDataSetPtr dataSet() const;
    bool dataSetLoaded() const;

    void showResult(DrugSearchResult result);
    void clearResults();
    void showNotLoaded();
    void setBarrierVisible(bool visible);
    void setSpeedDialVisible(bool visible);
    // Asks for the country's load: it begins once the page's first frame is out (at the latest
    // kLoadStartLatestMs from now, and at once should the page go before); done runs when it has been
    // applied, while the page lives. The Saudi loading flag goes up now.
    void startLoad(std::function<void()> done);

    Services& services() const { return _services; }

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _beginLoad();
    void _buildAppBar();
    void _checkNewVersion();
    void _placeSpeedDial();

    Services& _services;
    DrugCountry _country;
    SearchControls* _controls = nullptr;
    QLineEdit* _field = nullptr;
    DrugResultsModel* _model = nullptr;
    DrugResultsView* _view = nullptr;
    LoadingBarrier* _barrier = nullptr;
    SpeedDial* _dial = nullptr;
    QPushButton* _manager = nullptr;
    QWidget* _bodyWidget = nullptr;
    std::vector<Json> _customDrugSet;
    bool _loadAsked = false;
    bool _loadBegun = false;
    std::function<void()> _loadDone;
};

} // namespace tolvanex
