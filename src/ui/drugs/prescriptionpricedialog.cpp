/*
 * Works out the price lines once, on construction, and from then on changes only the quantities in
 * its own _lines. The list is a plain picture of _lines: a click on a row's button goes to
 * changeQuantity, which updates the line and has _rebuild draw every row anew. The total is
 * computed from the same lines when asked for, so the two agree.
 */
#include "ui/drugs/prescriptionpricedialog.h"

#include "ui/drugs/customsetlook.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

PrescriptionPriceDialog::PrescriptionPriceDialog(QWidget* anyWidgetInWindow, DrugCountry country,
                                                 const std::vector<Json>& set)
    : FrostedDialog(anyWidgetInWindow)
    , _lines(customsets::priceLines(country, set)) {
    setObjectName("prescriptionPriceDialog");
    customsetlook::styleFrosted(this);
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    lay->setSpacing(Spacing::l);
    QLabel* title =
        customsetlook::dialogTitle(QStringLiteral("Prescription Price Calculator"), TextSize::title);
    title->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(title);
    _list = FrostedDialog::list();
    _list->setObjectName("priceLines");
    lay->addWidget(_list, 1);
    QPushButton* total = customsetlook::raisedButton(QStringLiteral("Calculate Total Price"));
    connect(total, &QPushButton::clicked, this, &PrescriptionPriceDialog::showTotal);
    setDefaultButton(total);
    lay->addWidget(total);
    setContent(content);
    // Needs _list, so it runs after the content is built.
    _rebuild();
}

PrescriptionPriceDialog::~PrescriptionPriceDialog() = default;

// Ignores an index outside the lines. The quantity has a floor of 1 and no upper limit here: at 1,
// a delta of -1 gives max(1, 0) = 1.
void PrescriptionPriceDialog::changeQuantity(int index, int delta) {
    if (index < 0 || size_t(index) >= _lines.size())
        return;
    customsets::PriceLine& line = _lines[size_t(index)];
    line.quantity = std::max(1, line.quantity + delta);
    _rebuild();
}

// Uses the quantities as they stand at the click and keeps no total of its own.
void PrescriptionPriceDialog::showTotal() {
    AlertDialog::showAlert(this, QStringLiteral("Total Price"),
                           customsets::totalText(customsets::priceTotal(_lines)), {QStringLiteral("OK")});
}

void PrescriptionPriceDialog::_rebuild() {
    _list->clear();
    for (size_t i = 0; i < _lines.size(); ++i) {
        const customsets::PriceLine& line = _lines[i];
        auto* row = new QWidget;
        auto* lay = new QHBoxLayout(row);
        lay->setContentsMargins(Spacing::m, Spacing::xs, Spacing::xs, Spacing::xs);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = new QLabel(line.name);
        auto* price = new QLabel(customsets::priceSubtitle(line));
        setVariant(name, Variant::onDark);
        setVariant(price, Variant::onDark);
        texts->addWidget(name);
        texts->addWidget(price);
        lay->addLayout(texts, 1);
        QToolButton* less = customsetlook::iconButton(QStringLiteral("remove"), QStringLiteral("Less"));
        auto* qty = new QLabel(QString::number(line.quantity));
        qty->setObjectName("quantity");
        QFont f = qty->font();
        f.setPixelSize(TextSize::bodyLarge);
        f.setBold(true);
        qty->setFont(f);
        setVariant(qty, Variant::onDark);
        QToolButton* more = customsetlook::iconButton(QStringLiteral("add"), QStringLiteral("More"));
        // The row number is captured by value and stays right because lines are never added,
        // removed or reordered after construction.
        connect(less, &QToolButton::clicked, this, [this, i] { changeQuantity(int(i), -1); });
        connect(more, &QToolButton::clicked, this, [this, i] { changeQuantity(int(i), 1); });
        lay->addWidget(less);
        lay->addWidget(qty);
        lay->addWidget(more);
        auto* item = new QListWidgetItem(_list);
        // An item does not take its height from the widget set on it, so the row height is given
        // here.
        item->setSizeHint(QSize(0, ControlSize::priceRow));
        _list->setItemWidget(item, row);
    }
}

} // namespace tolvanex
