#pragma once

// The conditions page (Conditions): treatment options by condition. It reads the encrypted asset
// assets/conditions.json and the categories file once per opening, on a worker, and shows the
// conditions screen: "General Search" with Start / Anywhere, the "Search Conditions" field, the
// treatment area and the action row (disclaimer, "More Info.", image search, "Favorites", "Show
// Categories" and the favourite heart). The chosen condition and the Start choice last for the whole
// run; the switch and the shown text start afresh.

#include "core/guides/categories.h"
#include "core/guides/conditions.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

class QPushButton;
class QToolButton;

namespace tolvanex {

class CategorySearchDialog;
class PrescriptionButton;
class SearchControls;
class Services;
class TreatmentView;
class TypeAheadField;

class ConditionsScreen : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConditionsScreen)
public:
    // categories: what "Show Categories" lists (read with the conditions, on the page's worker).
    explicit ConditionsScreen(ConditionsPtr conditions, CategoryMap categories = {},
                              QWidget* parent = nullptr);
    ~ConditionsScreen() override;

    const ConditionsData& conditions() const { return *_conditions; }
    bool generalSearch() const;
    QString treatmentText() const;
    QStringList suggestionsFor(const QString& query) const;

    // A suggestion was chosen: it becomes the selected condition, shown under its heading line.
    void chooseCondition(const QString& name);
    void searchTreatment(const QString& name);
    // A favourite or a category pick: the treatment text alone. A favourite the file lacks shows the
    // "not found." line and leaves the selection alone.
    void chooseFavourite(const QString& name);
    void chooseFromCategory(const QString& name);

    void showDisclaimer();
    void openMoreInfo();
    void openImageSearch();
    void openFavourites();
    CategorySearchDialog* showCategories();

    TypeAheadField* searchField() const { return _field; }
    SearchControls* searchControls() const { return _controls; }
    TreatmentView* treatmentView() const { return _view; }
    PrescriptionButton* heart() const { return _heart; }

private:
    QWidget* _buildActionRow();
    void _select(const QString& name);

    ConditionsPtr _conditions;
    CategoryMap _categories;
    // This screen's own choices, opened with the page's last ones.
    QString _selectedCondition;
    bool _fromBeginning = true;
    SearchControls* _controls = nullptr;
    TypeAheadField* _field = nullptr;
    TreatmentView* _view = nullptr;
    PrescriptionButton* _heart = nullptr;
    QWidget* _actionStrip = nullptr;
};

// What the conditions page reads on its worker: the treatment file and the category browser's file.
struct ConditionsPageData {
    ConditionsData conditions;
    CategoryMap categories;
};

class Conditions : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Conditions)
public:
    // assetPath: the encrypted treatment file; tests hand another file.
    explicit Conditions(QWidget* parent = nullptr, QString assetPath = kConditionsAsset);
    ~Conditions() override;

    // The screen once the file has loaded; null before and after a failed load.
    ConditionsScreen* screen() const { return _screen; }
    const PageLoad<ConditionsPageData>& pageLoad() const { return _load; }

    static inline const QString kErrorTitle = QStringLiteral("Error");
    static inline const QString kCloseText = QStringLiteral("Close");

Q_SIGNALS:
    void loaded(bool ok);

private:
    void _showLoaded(ConditionsPageData data);
    void _showFailure(const QString& error);

    ConditionsScreen* _screen = nullptr;
    PageLoad<ConditionsPageData> _load{this};
};

// What the drawer and the workspace page catalogue open as "Conditions TTT" / "Conditions".
Page* createConditionsPage(Services& services);

} // namespace tolvanex
