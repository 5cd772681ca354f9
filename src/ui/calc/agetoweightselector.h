#pragma once

// The age-to-weight selector: a frosted dialog with a "Years" and a "Months" picker that answers the
// expected weight for the chosen age, with the years and months, or nothing when cancelled.

#include "core/dose/agetoweight.h"
#include "ui/kit/frosteddialog.h"

#include <functional>
#include <optional>

class QComboBox;

namespace tolvanex {

class AgeSelectorDialog : public FrostedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgeSelectorDialog)
public:
    using Done = std::function<void(const std::optional<dose::AgeSelection>& selection)>;

    AgeSelectorDialog(QWidget* anyWidgetInWindow, Done done);
    ~AgeSelectorDialog() override;

    QComboBox* yearsPicker() const { return _years; }
    QComboBox* monthsPicker() const { return _months; }
    // "OK": with neither picker chosen the dialog says so and stays open.
    void accept();

private:
    QComboBox* _years = nullptr;
    QComboBox* _months = nullptr;
    Done _done;
    bool _answered = false;
};

// Opens the selector over the window of context; done runs once, when it closes.
AgeSelectorDialog* showAgeSelectorDialog(QWidget* context, AgeSelectorDialog::Done done);

} // namespace tolvanex
