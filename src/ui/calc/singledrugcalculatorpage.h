#pragma once

// The single-drug calculator page that every dosage form configures: the weight field with its filter,
// the glowing baby button that fills the weight from an age, the coloured result box, "Dose" and the
// three information buttons, and the drug's names. The drug is taken from SelectedDrugState once, when
// the page is made; its form's row of the dose-form table gives the rule and the messages.

#include "core/dose/calculatorsession.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvanex {

class CalcAmountFields;
class CircularProgressIndicator;
class CustomGlowingIconButton;

class SingleDrugCalculatorPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleDrugCalculatorPage)
public:
    // The result box's fixed height: about eight result lines, more scroll inside it.
    static constexpr int kResultBoxHeight = 220;

    SingleDrugCalculatorPage(const dose::DoseFormSpec& spec, dose::SelectedDrug drug,
                             QWidget* parent = nullptr);
    ~SingleDrugCalculatorPage() override;

    const dose::CalculatorSession& session() const { return *_session; }
    QLineEdit* weightField() const { return _weight; }
    QLineEdit* yearsField() const { return _years; } // nullptr on a form without age fields
    QLineEdit* monthsField() const { return _months; }
    // The line under a field that says why a key or paste was refused (hidden while none is).
    QLabel* refusalLine(const QLineEdit* field) const;
    QLabel* resultLabel() const { return _result; }
    QLabel* ageLabel() const { return _age; }
    CustomGlowingIconButton* ageButton() const { return _ageButton; }
    CalcAmountFields* amountFields() const { return _amounts; } // vials and infusions, else nullptr
    QPushButton* button(const QString& text) const;
    // The dose record's read, which runs on a worker as the page opens.
    const PageLoad<Json>& pageLoad() const { return _load; }

    // The result lines as rich text, each coloured by its parts.
    static QString resultHtml(const std::vector<dose::DoseLine>& lines);

    // The calculator page of a form, made for the drug chosen now; nullptr while the form has no page.
    static SingleDrugCalculatorPage* forForm(dose::CalcForm form);

private:
    QWidget* _buildBody();
    void fetchDrugData();
    void _showFields();
    QLineEdit* _ageField(const QString& label, const QString& name);
    void _openAgeSelector();
    void _dose();
    void _finishStep(const dose::CalculatorSession::Step& step);
    void _alert(const QString& message);
    void _refresh();

    std::unique_ptr<dose::CalculatorSession> _session;
    QLineEdit* _weight = nullptr;
    QLineEdit* _years = nullptr;
    QLineEdit* _months = nullptr;
    QLabel* _weightLine = nullptr; // why a key or paste was refused, under each field
    QLabel* _yearsLine = nullptr;
    QLabel* _monthsLine = nullptr;
    QLabel* _age = nullptr;
    CustomGlowingIconButton* _ageButton = nullptr;
    CalcAmountFields* _amounts = nullptr;
    QLabel* _result = nullptr;
    QLabel* _trade = nullptr;
    QLabel* _generic = nullptr;
    CircularProgressIndicator* _progress = nullptr;
    QList<QPushButton*> _buttons;
    PageLoad<Json> _load{this};
};

// The all-syrups calculator.
class ped_actual_dose_calculation_all_syrup : public SingleDrugCalculatorPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ped_actual_dose_calculation_all_syrup)
public:
    explicit ped_actual_dose_calculation_all_syrup(QWidget* parent = nullptr);
    ~ped_actual_dose_calculation_all_syrup() override;
};

} // namespace tolvanex
