#pragma once

// The all-drugs calculator page: one card per gathered drug, the child's weight and age once for all of
// them, and "Calculate " that runs every drug's own dose rule in its all-drugs form. A pass works on the
// inputs as they stood when it was pressed; a second press drops the pass before it.

#include "core/dose/alldrugs.h"
#include "core/dose/numberfield.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tolvanex {

class CustomGlowingIconButton;
class ScrollButton;

class PedActualDoseCalculationAllDrugs : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PedActualDoseCalculationAllDrugs)
public:
    static constexpr int loadDelayMs = 500;

    explicit PedActualDoseCalculationAllDrugs(std::vector<dose::MultiDrug> selectedDrugs,
                                              QWidget* parent = nullptr);
    ~PedActualDoseCalculationAllDrugs() override;

    QLineEdit* weightField() const { return _weight; }
    QLineEdit* yearsField() const { return _years; }
    QLineEdit* monthsField() const { return _months; }
    QPushButton* calculateButton() const { return _calculate; }
    CustomGlowingIconButton* ageButton() const { return _ageButton; }
    ScrollButton* scrollButton() const { return _scrollButton; }

    bool loaded() const { return _loaded; }
    int cardCount() const { return int(_cards.size()); }
    QWidget* card(int index) const;
    QString resultText(int index) const;
    bool hasError(int index) const;
    QString information(int index, int section) const; // 0 precautions, 1 contraindications, 2 G6PD
    QLineEdit* solventField(int index) const;          // nullptr when the card has none
    QLineEdit* drugAmountField(int index) const;
    // The line under a field that says why a key or paste was refused (hidden while none is).
    QLabel* refusalLine(const QLineEdit* field) const;
    // The first refusal that stands in any field of the page or its cards; empty when there is none.
    QString refusal() const;

    // The result lines as the card shows them, one rich text.
    static QString resultHtml(const std::vector<dose::DoseLine>& lines);

    // "Calculate ".
    void calculateDosageForAllDrugs();

    // The reads of the dose records, first as the page opens, then for each pass: never on the
    // page's thread.
    const PageLoad<std::vector<Result<Json>>>& recordsLoad() const { return _recordsLoad; }
    const PageLoad<std::vector<dose::DrugOutcome>>& passLoad() const { return _passLoad; }

Q_SIGNALS:
    void drugResultsLoaded();
    void drugCalculated(int index);
    void passFinished();
    void dropsAgeAlertShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Card;
    QWidget* _buildBody();
    void initializeDrugResults();
    void _buildCards(const std::vector<Result<Json>>& records);
    void _showPass(const std::vector<dose::DrugOutcome>& outcomes);
    void _setError(Card& card, bool error);
    void _openAgeSelector();
    void _placeScrollButton();
    // A refused edit: the card's figures go (every card's for a field they all read, `only` null).
    void _refused(Card* only);

    std::vector<dose::MultiDrug> _drugs;
    std::vector<std::unique_ptr<Card>> _cards;
    bool _loaded = false;
    dose::NumberField _weightNumber{dose::NumberKind::Weight};
    dose::NumberField _yearsNumber{dose::NumberKind::Years};
    dose::NumberField _monthsNumber{dose::NumberKind::Months};
    unsigned _refusals = 0; // refused edits so far: a pass started before one shows nothing
    // A new press drops the pass still running: only the latest writes the cards.
    PageLoad<std::vector<Result<Json>>> _recordsLoad{this};
    PageLoad<std::vector<dose::DrugOutcome>> _passLoad{this};
    QLineEdit* _weight = nullptr;
    QLineEdit* _years = nullptr;
    QLineEdit* _months = nullptr;
    QLabel* _weightLine = nullptr;
    QLabel* _yearsLine = nullptr;
    QLabel* _monthsLine = nullptr;
    QPushButton* _calculate = nullptr;
    CustomGlowingIconButton* _ageButton = nullptr;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _cardColumn = nullptr;
    ScrollButton* _scrollButton = nullptr;
};

} // namespace tolvanex
