#pragma once

// The two prescription pages, PrescriptionsPage (Egypt) and PrescriptionsPageKSA (Saudi Arabia): the
// app bar "Prescriptions" with "Manager" and the search help, and a body that loads the country's
// prescriptions file and the two disease assets, then shows the disease screen. A missing or unreadable
// prescriptions file is reported and leaves the screen without conditions; a broken asset leaves
// "Error: " and its text as the whole body.

#include "core/guides/guideassets.h"
#include "core/guides/prescriptions.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

namespace tolvanex {

class DiseaseTreatmentScreen;
class Services;
struct SearchHelpContent;

class PrescriptionsPageBase : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionsPageBase)
public:
    ~PrescriptionsPageBase() override;

    PrescriptionCountry country() const { return _country; }
    // The disease screen once the three loads have completed; null before and after a failed asset.
    DiseaseTreatmentScreen* screen() const { return _screen; }

    // What the page reads on a worker: the country's file and the two disease assets.
    struct Loaded {
        PrescriptionsLoad file;
        GuideAssetPtr instructions;
        GuideAssetPtr info;
        QString assetError; // empty when both assets were read
    };
    const PageLoad<Loaded>& pageLoad() const { return _load; }

    // "Manager": the page is replaced by its manager on its own navigator.
    void openManager();
    void showSearchHelp();

    static inline const QString kErrorTitle = QStringLiteral("Error");
    static inline const QString kCloseText = QStringLiteral("Close");

protected:
    PrescriptionsPageBase(Services& services, PrescriptionCountry country, QWidget* parent);

private:
    void _showLoaded(Loaded loaded);
    // The snack bar (a missing file) and the error dialog of a file that was not read.
    void _reportLoadFailure(const PrescriptionsLoad& load);

    Services& _services;
    PrescriptionCountry _country;
    DiseaseTreatmentScreen* _screen = nullptr;
    PageLoad<Loaded> _load{this};
};

class PrescriptionsPage : public PrescriptionsPageBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionsPage)
public:
    // services: the network of the manager that "Manager" opens.
    explicit PrescriptionsPage(Services& services, QWidget* parent = nullptr);
    ~PrescriptionsPage() override;
};

class PrescriptionsPageKSA : public PrescriptionsPageBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionsPageKSA)
public:
    explicit PrescriptionsPageKSA(Services& services, QWidget* parent = nullptr);
    ~PrescriptionsPageKSA() override;
};

// The search help of each page.
SearchHelpContent showEgyptSearchHelpContent();
SearchHelpContent showSearchHelpContent();

} // namespace tolvanex
