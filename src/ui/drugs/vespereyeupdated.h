#pragma once

// The Egyptian drug search: each change of the normalised query cancels the pending search and
// schedules one 300 ms later, which runs on a worker over the shared, immutable data set and its index.
// Only the newest search is shown: one overtaken by a later query, or by emptying the field, is dropped
// (and told to stop). The page keeps its own loading flag, and its speed dial shows once a data set is
// loaded.

#include "core/base/latestresult.h"
#include "ui/drugs/drugsearchpage.h"

#include <atomic>
#include <memory>

namespace tolvanex {

class vesper_eye_updated : public DrugSearchPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(vesper_eye_updated)
public:
    explicit vesper_eye_updated(Services& services, QWidget* parent = nullptr);
    ~vesper_eye_updated() override;

    bool isLoading() const { return _loading; }
    // The normalised query of the last search scheduled or run.
    const QString& lastQuery() const { return _gate.lastQuery(); }
    bool searchPending() const { return _pending; }
    bool searchRunning() const { return _search.isRunning(); }

Q_SIGNALS:
    // The pause has ended and the search for query goes to the worker.
    void searchStarted(const QString& query);

protected:
    void search(const QString& text, bool forced) override;
    Page* createManager() override;
    SearchHelpContent helpContent() const override;

private:
    void _cancel();
    void _startSearch();
    void _refresh();

    EgyptSearchGate _gate;
    quint64 _generation = 0; // of the scheduled search; a wait that ends for an older one does nothing
    bool _pending = false;
    LatestResult<DrugSearchResult> _search{this};
    std::shared_ptr<std::atomic_bool> _stop; // tells the running search that nobody waits for it
    bool _loading = true;
};

} // namespace tolvanex
