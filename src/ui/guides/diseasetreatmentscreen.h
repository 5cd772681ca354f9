#pragma once

// The body of each prescription page once its three data sets have loaded: the "General Search:"
// switch with Start / Anywhere, the "Search Conditions" field with its suggestions, the treatment view
// of the chosen condition and the toolbar (disclaimer, information, instructions, image search). The
// chosen condition and the Start choice are shared by every screen of the same country for the whole
// run; the switch and the shown treatment start afresh with each screen.

#include "core/guides/diseasetreatment.h"
#include "core/guides/guideassets.h"
#include "core/guides/prescriptions.h"

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace tolvanex {

class PrescriptionButton;
class SearchControls;
class TreatmentView;
class TypeAheadField;

class DiseaseTreatmentScreen : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiseaseTreatmentScreen)
public:
    // The maps are the page's own, read only.
    DiseaseTreatmentScreen(PrescriptionCountry country, PrescriptionsPtr prescriptions,
                           GuideAssetPtr instructions, GuideAssetPtr info, QWidget* parent = nullptr);
    ~DiseaseTreatmentScreen() override;

    PrescriptionCountry country() const { return _country; }
    const Prescriptions& prescriptions() const { return *_prescriptions; }
    bool generalSearch() const;
    QString treatmentText() const;

    // A suggestion was chosen: it becomes the selected condition and its treatment is shown.
    void chooseCondition(const QString& name);
    // Shows the treatment of name (exact key first, then trimmed and capitalised).
    void searchTreatment(const QString& name);
    // The toolbar's actions; each but the disclaimer needs a selected condition.
    void showInfo();
    void showInstructions();
    void showDisclaimer();
    void openImageSearch();
    // "Favorites": the family's stored names; choosing one shows its prescription.
    void openFavourites();
    // A favourite was chosen: its prescription without the header line, and it becomes the selected
    // condition; one the file lacks shows the "not found." line and leaves the selection alone.
    void chooseFavourite(const QString& name);

    TypeAheadField* searchField() const { return _field; }
    SearchControls* searchControls() const { return _controls; }
    TreatmentView* treatmentView() const { return _view; }
    PrescriptionButton* heart() const { return _heart; }
    // The toolbar's row, for the controls that later features add to it.
    QHBoxLayout* toolbarLayout() const { return _toolbarLayout; }

private:
    QWidget* _buildToolbar();
    QToolButton* _toolButton(const QString& icon, const QString& toolTip, const char* name);
    bool _needsSelection();
    void _select(const QString& name);

    PrescriptionCountry _country;
    DiseaseSelection _selection; // this screen's own, opened with the family's last choice
    PrescriptionsPtr _prescriptions;
    GuideAssetPtr _instructions;
    GuideAssetPtr _info;
    SearchControls* _controls = nullptr;
    TypeAheadField* _field = nullptr;
    TreatmentView* _view = nullptr;
    QHBoxLayout* _toolbarLayout = nullptr;
    PrescriptionButton* _heart = nullptr;
};

} // namespace tolvanex
