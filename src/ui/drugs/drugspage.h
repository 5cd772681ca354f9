#pragma once

// The drug-category search page and its cosmetics configuration: a type-ahead search over one category
// database, the details of the chosen record and, for the drug categories, the button that opens the
// record's leaflet. The cosmetics page is the same page with its own settings (CategoryPageConfig).

#include "core/drugs/drugcategories.h"
#include "ui/common/pageload.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/kit/page.h"

#include <QLineEdit>
#include <QStringList>
#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tolvanex {

class Clock;
class HttpClient;
struct AppConfig;
class TypeAheadField;

// Where the category page and the cosmetics page differ.
struct CategoryPageConfig {
    QString objectName;
    QString fixedAsset; // empty: the asset globalDrugTypeFile names
    bool spinnerWhileLoading = true;
    QString loadErrorText;            // the snack bar's text ...
    bool loadErrorWithMessage = true; // ... followed by the error's message
    int loadErrorMs = 2000;
    QString helpToolTip; // empty: none
    std::vector<std::string> generalFields;
    QStringList chooserFields;
    QString switchLabel;
    SearchControlsConfig::RadioLabels radioLabels = SearchControlsConfig::RadioLabels::AfterButton;
    bool yellowTitleWithSubtitle =
        true;               // suggestion: yellow title and "Generics" below; else white title alone
    QStringList hiddenKeys; // never shown as detail rows
    bool dividers = false;  // a divider after every entry but the last, hidden ones included
    bool leafletButton = true;
    SearchHelpContent help;

    static const CategoryPageConfig& drugCategory();
    static const CategoryPageConfig& cosmeticsProducts();
};

class DrugsPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugsPage)
public:
    // The category page: the category comes from globalDrugTypeFile.
    DrugsPage(HttpClient& http, Clock& clock, const AppConfig& config, QWidget* parent = nullptr);
    ~DrugsPage() override;

    const CategoryPageConfig& config() const { return _config; }
    bool loading() const { return _loading; }
    // The database's read, which runs on a worker as the page opens.
    const PageLoad<CategoryDataSetPtr>& pageLoad() const { return _load; }
    // Null until the load has ended; an empty set after a failed load.
    CategoryDataSetPtr dataSet() const { return _set; }
    TypeAheadField* searchField() const { return _field; }
    SearchControls* searchControls() const { return _controls; }
    // The records the suggestions list shows now, by index into the data set.
    const std::vector<int>& shownRecords() const { return _shown; }
    std::optional<int> chosenRecord() const { return _chosen; }
    // The keys of the detail rows shown now, in order.
    QStringList detailKeys() const;
    QPushButton* leafletButton() const { return _leafletButton; }
    std::optional<QString> leafletAddress() const { return _leafletAddress; }

    // The first record whose "Trade Name" reads trade (as the pages show it), or -1.
    int recordNamed(const QString& trade) const;
    // Choosing a suggestion: the record whose details show.
    void chooseRecord(int index);
    // The text the copy icon of a suggestion copies.
    static QString suggestionCopyText(const DrugRecord& record);

protected:
    // Without http (and clock) the page offers no leaflet.
    DrugsPage(const CategoryPageConfig& config, HttpClient* http, Clock* clock, const AppConfig& appConfig,
              QWidget* parent);

private:
    void _getDrugList();
    void _loaded(CategoryDataSetPtr set);
    QWidget* _buildSearchBar();
    QStringList _suggestionsFor(const QString& query);
    void _buildDrugDetails();
    void _openLeaflet();
    void _showDrugSearchHelpDialog();

    const CategoryPageConfig& _config;
    HttpClient* _http;
    Clock* _clock;
    const AppConfig& _appConfig;
    PageLoad<CategoryDataSetPtr> _load{this};
    CategoryDataSetPtr _set;
    bool _loading = true;
    std::vector<int> _shown;
    std::optional<int> _chosen;
    std::optional<QString> _leafletAddress;

    QStackedWidget* _stack = nullptr;
    SearchControls* _controls = nullptr;
    TypeAheadField* _field = nullptr;
    QScrollArea* _detailsScroll = nullptr;
    QWidget* _details = nullptr;
    QPushButton* _leafletButton = nullptr;
};

// The cosmetics page: the cosmetics asset, no spinner while it is read, no leaflet.
class cosmetics : public DrugsPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(cosmetics)
public:
    explicit cosmetics(const AppConfig& config, QWidget* parent = nullptr);
    ~cosmetics() override;
};

} // namespace tolvanex
