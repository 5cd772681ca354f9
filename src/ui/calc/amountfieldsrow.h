#pragma once

// The vial and infusion pages' amount fields below the weight: the drug added to the solvent and the
// solvent, each with its label, a decimal in ml, and the line that says why a key was refused. The
// solvent field hides for a record that takes none.

#include <QWidget>
#include <functional>

class QLineEdit;

namespace tolvanex {

namespace dose {
class CalculatorSession;
}

class CalcAmountFields : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalcAmountFields)
public:
    // `edited` runs after every edit of either field, taken or refused.
    CalcAmountFields(dose::CalculatorSession& session, std::function<void()> edited,
                     QWidget* parent = nullptr);
    ~CalcAmountFields() override;

    QLineEdit* drugAmountField() const { return _drugAmount; }
    QLineEdit* solventField() const { return _solvent; }

    // Shows the fields the session's record asks for.
    void refresh();

private:
    dose::CalculatorSession& _session;
    QWidget* _drugAmountBox = nullptr;
    QWidget* _solventBox = nullptr;
    QLineEdit* _drugAmount = nullptr;
    QLineEdit* _solvent = nullptr;
};

} // namespace tolvanex
