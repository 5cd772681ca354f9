#pragma once

// The drug-interaction checker: the user gathers drugs as active ingredients (handed over, or picked from
// the database list), checks every pair against the interaction database and reads the interacting
// pairs as numbered cards coloured by severity, with severity filter chips and the "Drugs Bucket" of the
// drugs that were handed over. The logic lives in core (InteractionChecker); this page draws it.

#include "core/base/latestresult.h"
#include "core/base/result.h"
#include "core/config/appconfig.h"
#include "core/interactions/interactionchecker.h"
#include "core/interactions/interactiondatabase.h"
#include "ui/kit/page.h"

#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace tolvanex {

class FlowLayout;
class LoadingBarrier;

class InteractionCheckerPagePass : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InteractionCheckerPagePass)
public:
    // How long after opening the page starts loading the database.
    static constexpr int loadDelayMs = 500;

    InteractionCheckerPagePass(QStringList activeIngredients, TradeNameToActive tradeNameToActive,
                               const AppConfig& config, QWidget* parent = nullptr);
    ~InteractionCheckerPagePass() override;

    const QStringList& activeIngredients() const { return _activeIngredients; }
    const TradeNameToActive& tradeNameToActive() const { return _tradeNameToActive; }
    // The page's state, for tests and screenshots.
    const InteractionChecker& checker() const { return _checker; }
    bool isLoading() const { return _isLoading; }

    // The database file the page loads (tests point it elsewhere before the load starts).
    void setDatabasePath(const QString& path) { _databasePath = path; }

Q_SIGNALS:
    // The load has ended, successfully or not.
    void databaseLoaded();

protected:
    // The search field keeps the keys: Down and Up move the highlighted name, Return adds it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _buildBody();
    void _pick(const QString& name);
    void _loadDrugData();
    void _filterList(const QString& text);
    void _addDrug(const QString& name);
    void _removeDrug(const QString& name);
    void _clearAllDrugs();
    void _checkInteractionsWithComponents();
    void _toggleSeverityFilter(const QString& severity);
    void _rebuild();
    void _rebuildChips();
    void _rebuildFilters();
    void _rebuildResults();
    QWidget* _interactionCard(int number, const InteractionResult& result, QWidget* parent);
    QString _cardTitle(int number, const InteractionResult& result) const;

    // Match dialogs.
    void _showUnresolvedComponentsDialog();
    void _showAutoMatchedComponentsDialog();
    void _showSimilarDrugsDialog(const QString& text, std::function<void(const QString&)> onChosen);
    void _showSearchDialogWithSwitch(const QString& text, std::function<void(const QString&)> onChosen);
    void _showDataSource();

    const QStringList _activeIngredients;
    const TradeNameToActive _tradeNameToActive;
    InteractionChecker _checker;
    const QString _dataSource;
    QString _databasePath;
    LatestResult<Result<InteractionLookup>> _load;
    bool _isLoading = false;
    QStringList _filteredNames;
    bool _listShown = false;

    QToolButton* _unresolvedButton = nullptr;
    QToolButton* _reviewButton = nullptr;
    QLineEdit* _search = nullptr;
    QListWidget* _namesList = nullptr;
    QWidget* _chips = nullptr;
    FlowLayout* _chipsLayout = nullptr;
    QWidget* _filters = nullptr;
    FlowLayout* _filtersLayout = nullptr;
    QWidget* _results = nullptr;
    QVBoxLayout* _resultsLayout = nullptr;
    QLabel* _emptyText = nullptr;
    LoadingBarrier* _barrier = nullptr;
};

class Services;

// The page as the drawer and the page catalogue open it: nothing handed over.
Page* interactionCheckerEntryPage(Services& services);

} // namespace tolvanex
