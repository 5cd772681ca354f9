/*
 * Answers each query from the process-wide Saudi list. The text is normalised, then passed with
 * the list and the chosen mode through _staticPerformSearch to showResult, all within one call.
 * Two notifier signals, filtered to Saudi, drive the barrier and repeat the search when the data
 * set changes.
 */
#include "ui/drugs/saudisearch.h"

#include "core/config/services.h"
#include "ui/common/searchcontrols.h"
#include "ui/drugs/drugsearchhelp.h"
#include "ui/drugs/updatedssaudi.h"

#include <QLineEdit>

namespace tolvanex {

saudi_search::saudi_search(Services& services, QWidget* parent)
    : DrugSearchPage(services, DrugCountry::Saudi, parent) {
    setObjectName("saudi_search");
    auto& notifier = DrugDataSetNotifier::instance();
    connect(&notifier, &DrugDataSetNotifier::loadingChanged, this, [this](DrugCountry country, bool loading) {
        if (country == DrugCountry::Saudi)
            setBarrierVisible(loading);
    });
    connect(&notifier, &DrugDataSetNotifier::dataSetChanged, this, [this](DrugCountry country) {
        // The rows point into the list they were found in; search the list now in force.
        if (country == DrugCountry::Saudi && globalSaudiDrugListLoaded && !searchField()->text().isEmpty())
            search(searchField()->text(), true);
    });
    setSpeedDialVisible(true);
    startLoad({});
    // A load begun before this page connected may already have sent its signal, so the flag is
    // read once here.
    setBarrierVisible(globalSaudiDrugListLoading);
}

saudi_search::~saudi_search() = default;

// The forced flag is ignored: unchanged text is searched again too.
void saudi_search::search(const QString& text, bool) {
    const QString query = normalizeDrugQuery(text);
    if (!globalSaudiDrugListLoaded) {
        showNotLoaded();
        return;
    }
    showResult(_staticPerformSearch({globalSaudiDrugList, query, searchControls()->mode()}));
}

Page* saudi_search::createManager() {
    return new UpdateDSSaudi(services().network());
}

SearchHelpContent saudi_search::helpContent() const {
    return saudiDrugSearchHelp();
}

} // namespace tolvanex
