#pragma once

// The lab reference values page (lab): find a lab item by its name or any of its values, read its
// fields in the panel, copy its name from the suggestions, keep favourites, and open the lab report
// presets. It reads the encrypted asset assets/lab.json once per opening and shows at once, finding
// nothing until the data have arrived (they are read on a worker). The chosen item lasts for the whole run;
// the panel's fields and the search switches start afresh with each page.

#include "core/guides/labvalues.h"
#include "ui/common/favouriteheart.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

class QPushButton;
class QTextBrowser;

namespace tolvanex {

class SearchControls;
class Services;
class TypeAheadField;
struct SearchHelpContent;

// The lab page's favourite heart over favorites/favoritelabitem.json. A tap with no item chosen does
// nothing and says nothing.
class LabButton : public FavouriteHeart {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabButton)
public:
    explicit LabButton(const QString& itemName, QWidget* parent = nullptr);
    ~LabButton() override;
    static FavouriteHeartConfig config();
};

class lab : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(lab)
public:
    // assetPath: the encrypted lab file; tests hand another file.
    explicit lab(QWidget* parent = nullptr, QString assetPath = kLabAsset);
    ~lab() override;

    const LabData& labData() const { return _labData; }
    const PageLoad<LabData>& pageLoad() const { return _load; }
    const Json& selectedItemFields() const { return _selectedItemFields; }
    QStringList suggestionsFor(const QString& query) const;

    // An item was chosen (search or favourites): it becomes selectedLabItem and its fields fill the
    // panel; a name that is no lab item shows with no fields.
    void chooseItem(const QString& name);
    void openFavorites();
    void openLabReports();
    void showLabSearchHelp();

    TypeAheadField* searchField() const { return _field; }
    SearchControls* searchControls() const { return _controls; }
    QTextBrowser* panel() const { return _panel; }
    LabButton* heart() const { return _heart; }

    static constexpr int kFavouriteMs = 1000;

Q_SIGNALS:
    void loaded(bool ok);

private:
    void _showLoaded(LabData data);
    void _showPanel();

    LabData _labData;
    QString _selectedItem = selectedLabItem; // this page's own, opened with the last choice
    Json _selectedItemFields = Json::object();
    SearchControls* _controls = nullptr;
    TypeAheadField* _field = nullptr;
    QTextBrowser* _panel = nullptr;
    LabButton* _heart = nullptr;
    PageLoad<LabData> _load{this};
};

SearchHelpContent labSearchHelpContent();

} // namespace tolvanex
