#pragma once

// The Saudi drug search: every change of the search field searches at once, on the UI thread, over the
// shared data set's index (one pass over the distinct field texts, then the records), so a keystroke
// stays within a frame. The loading flag is process-wide: every open Saudi page shows the barrier while
// any load runs. The speed dial always shows.

#include "ui/drugs/drugsearchpage.h"

namespace tolvanex {

class saudi_search : public DrugSearchPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(saudi_search)
public:
    explicit saudi_search(Services& services, QWidget* parent = nullptr);
    ~saudi_search() override;

protected:
    void search(const QString& text, bool forced) override;
    Page* createManager() override;
    SearchHelpContent helpContent() const override;
};

} // namespace tolvanex
