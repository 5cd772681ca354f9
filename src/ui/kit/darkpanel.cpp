/*
 * Builds a panel's widgets first, then hands them to open, which measures them, sizes the dialog
 * and shows it. openRows and ask share that path and the title label but report a choice
 * differently: a tapped row dismisses the dialog and calls the callback directly, while a pressed
 * button finishes the dialog with its index, which comes back through the result callback. The
 * content must be complete before open, because its height is taken there once.
 */
#include "ui/kit/darkpanel.h"

#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/rowkeys.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvanex {

FrostedDialog* DarkPanel::open(QWidget* parent, const QString& objectName, QWidget* content) {
    FrostedDialog* dialog = FrostedDialog::darkPanel(parent);
    dialog->setObjectName(objectName);
    dialog->setContent(content);
    // Wrapped labels make the height depend on the width, so it is asked for at kWidth where the
    // content can tell; the plain size hint could assume another width and cut off the last lines.
    const int height =
        content->hasHeightForWidth() ? content->heightForWidth(kWidth) : content->sizeHint().height();
    dialog->setContentSize(QSize(kWidth, height));
    dialog->open();
    return dialog;
}

QLabel* DarkPanel::title(const QString& text) {
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("panelTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    setVariant(title, Variant::darkPanelTitle);
    return title;
}

QIcon DarkPanel::rowIcon(const QString& name) {
    const qreal dpr = qApp->devicePixelRatio();
    // Wider than the icon, which is drawn at the left edge: the transparent rest is the gap to the
    // label. The pixmap is made in device pixels, twice as many each way at a ratio of 2, and
    // painted in logical ones.
    QPixmap room(QSize(IconSize::row.width() + Spacing::m, IconSize::row.height()) * dpr);
    room.setDevicePixelRatio(dpr);
    room.fill(Qt::transparent);
    QPainter p(&room);
    p.drawPixmap(0, 0, Icons::materialPixmap(name, 22, OnDark::secondary, dpr));
    p.end();
    return QIcon(room);
}

DarkPanel::Rows DarkPanel::openRows(QWidget* parent, const QString& objectName, const QString& title,
                                    const QStringList& labels, const QStringList& icons,
                                    std::function<void(int)> chosen) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, Spacing::s);
    column->setSpacing(0);
    QLabel* heading = DarkPanel::title(title);
    heading->setContentsMargins(Spacing::panel, Spacing::panel, Spacing::panel, Spacing::panel);
    column->addWidget(heading);
    auto* list = new QListWidget;
    list->setObjectName(objectName + QStringLiteral("Rows"));
    setVariant(list, Variant::darkPanelList);
    list->setCursor(Qt::PointingHandCursor);
    openRowsByKeys(list);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setIconSize(QSize(IconSize::row.width() + Spacing::m, IconSize::row.height()));
    for (int i = 0; i < labels.size(); ++i) {
        auto* item = new QListWidgetItem(labels.at(i), list);
        // There may be fewer icons than labels; the rows past the end go without.
        if (i < icons.size())
            item->setIcon(rowIcon(icons.at(i)));
    }
    // The style has to be applied before the row height is asked for, or the hint would miss what
    // the variant changes.
    list->ensurePolished();
    // Takes the first row's height for each row. With no frame, 5 rows of 48 px need 240 px; in a
    // window 700 px high the limit is 420 px, so 12 rows (576 px) get 420 and scroll.
    const int rows = labels.isEmpty() ? 0 : list->count() * list->sizeHintForRow(0) + 2 * list->frameWidth();
    list->setFixedHeight(std::min(rows, int(parent->window()->height() * 0.6)));
    list->setVisible(!labels.isEmpty());
    column->addWidget(list);
    FrostedDialog* dialog = DarkPanel::open(parent, objectName, content);
    QObject::connect(list, &QListWidget::itemClicked, dialog,
                     [dialog, list, chosen = std::move(chosen)](QListWidgetItem* item) {
                         const int row = list->row(item);
                         dialog->dismiss();
                         chosen(row);
                     });
    return {dialog, list};
}

FrostedDialog* DarkPanel::ask(QWidget* parent, const QString& objectName, const Question& q,
                              std::function<void(int)> answer) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
    column->setSpacing(Spacing::l);
    // Compares the pointers, not the letters: q.badge has to be the Variant constant itself to
    // count as danger.
    const bool danger = q.badge == Variant::badgeDanger;
    const QColor iconColour = danger ? Theme::current().error : OnDark::text;
    if (q.badge) {
        auto* badge = new QLabel;
        badge->setObjectName(QStringLiteral("questionBadge"));
        badge->setFixedSize(ControlSize::badge, ControlSize::badge);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(
            Icons::materialPixmap(QStringLiteral("exit_to_app"), 32, iconColour, qApp->devicePixelRatio()));
        setVariant(badge, q.badge);
        column->addWidget(badge, 0, Qt::AlignHCenter);
    }
    QLabel* title = DarkPanel::title(q.title);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = new QLabel(q.text);
    text->setObjectName(QStringLiteral("questionText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    setVariant(text, Variant::onDarkSecondary);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->setSpacing(Spacing::m);
    QList<QPushButton*> buttons;
    for (int i = 0; i < q.actions.size(); ++i) {
        const bool main = i == q.actions.size() - 1;
        auto* b = new QPushButton(q.actions.at(i));
        b->setObjectName(AlertDialog::buttonObjectName(q.actions.at(i)));
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
        setVariant(b, main ? q.mainVariant : Variant::onDarkOutlined);
        if (main && q.exitIcon)
            b->setIcon(Icons::material(QStringLiteral("exit_to_app"),
                                       danger ? OnDark::text : Theme::current().onPrimary, 18));
        row->addWidget(b, 1);
        buttons << b;
    }
    column->addLayout(row);
    FrostedDialog* dialog = DarkPanel::open(parent, objectName, content);
    for (int i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons.at(i), &QPushButton::clicked, dialog, [dialog, i] { dialog->done(i); });
    // With the actions Cancel and Delete, a destructive question puts Enter on Cancel, index 0.
    // Without actions there is no button to take, so no default is set.
    if (!buttons.isEmpty())
        dialog->setDefaultButton(q.destructive ? buttons.first() : buttons.last());
    // The first button gives 0, so it is the result's validity, not its value, that tells a choice
    // from a dismissal. Setting the callback after open is in time, as no nested event loop runs
    // there.
    dialog->setResultCallback(
        [answer = std::move(answer)](const QVariant& r) { answer(r.isValid() ? r.toInt() : -1); });
    return dialog;
}

} // namespace tolvanex
