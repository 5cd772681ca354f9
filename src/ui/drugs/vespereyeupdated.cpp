/*
 * Turns field text into a delayed background search over the Egyptian list. search() lets _gate
 * decide the step, a clock wait leads to _startSearch(), and the worker's result comes back to
 * showResult. _generation, _pending and _stop tie these stages together; _cancel() resets them as
 * one, so it runs before each new wait is scheduled.
 */
#include "ui/drugs/vespereyeupdated.h"

#include "core/config/services.h"
#include "core/platform/clock.h"
#include "ui/common/searchcontrols.h"
#include "ui/drugs/drugsearchhelp.h"
#include "ui/drugs/updateds.h"

#include <QLineEdit>

namespace tolvanex {

vesper_eye_updated::vesper_eye_updated(Services& services, QWidget* parent)
    : DrugSearchPage(services, DrugCountry::Egypt, parent) {
    setObjectName("vesper_eye_updated");
    connect(&DrugDataSetNotifier::instance(), &DrugDataSetNotifier::dataSetChanged, this,
            [this](DrugCountry country) {
                if (country != DrugCountry::Egypt)
                    return;
                _refresh();
                // The rows point into the list they were found in; search the list now in force.
                if (globalUpdatedDrugListLoaded && !lastQuery().isEmpty())
                    search(searchField()->text(), true);
            });
    _refresh();
    // _loading starts true, so the barrier stays up until this callback clears it.
    startLoad([this] {
        _loading = false;
        _refresh();
    });
}

vesper_eye_updated::~vesper_eye_updated() {
    _cancel();
}

void vesper_eye_updated::_refresh() {
    setBarrierVisible(_loading);
    setSpeedDialVisible(globalUpdatedDrugListLoaded);
}

void vesper_eye_updated::_cancel() {
    // A wait already given to the clock is not withdrawn; it compares its captured number with
    // this one. One captured at 4 finds 5 and does nothing.
    ++_generation;
    _pending = false;
    _search.cancel();
    // The worker holds its own reference to the flag, so the reset below does not take it away.
    if (_stop)
        _stop->store(true);
    _stop.reset();
}

void vesper_eye_updated::search(const QString& text, bool forced) {
    switch (_gate.onText(text, globalUpdatedDrugListLoaded, forced)) {
    case EgyptSearchGate::Step::NotLoaded:
        _cancel();
        showNotLoaded();
        return;
    case EgyptSearchGate::Step::Clear:
        _cancel(); // a search still running never shows its rows
        clearResults();
        return;
    // A search already waiting or running for the same query carries on.
    case EgyptSearchGate::Step::Unchanged:
        return;
    case EgyptSearchGate::Step::Schedule:
        break;
    }
    _cancel();
    _pending = true;
    const quint64 generation = _generation;
    services().clock().after(kSearchDebounceMs, this, [this, generation] {
        if (generation == _generation && _pending)
            _startSearch();
    });
}

void vesper_eye_updated::_startSearch() {
    _pending = false;
    // The worker gets the shared list and the mode as they are now; the list is never copied.
    DrugSearchRequest request{globalUpdatedDrugList, lastQuery(), searchControls()->mode()};
    auto stop = std::make_shared<std::atomic_bool>(false);
    _stop = stop;
    // Copied before request is moved into the worker's function, because the signal below still
    // needs it.
    const QString query = request.query;
    _search.run([request = std::move(request), stop] { return _staticPerformSearch(request, stop.get()); },
                [this](DrugSearchResult result) {
                    _stop.reset();
                    showResult(std::move(result));
                });
    Q_EMIT searchStarted(query);
}

Page* vesper_eye_updated::createManager() {
    return new UpdateDS(services().network());
}

SearchHelpContent vesper_eye_updated::helpContent() const {
    return egyptDrugSearchHelp();
}

} // namespace tolvanex
