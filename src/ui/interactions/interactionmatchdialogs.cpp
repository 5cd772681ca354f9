// The checker page's three match dialogs: "Unresolved Components", "Review Auto-Matched Components" and
// "Select a New Match".

#include "ui/common/toggleswitch.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/rowkeys.h"
#include "ui/kit/style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace tolvanex {

namespace {

QLineEdit* searchField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName("matchSearchField");
    field->setPlaceholderText(QStringLiteral("Search..."));
    return field;
}

QToolButton* iconButton(const QString& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(Icons::material(icon));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Drug names and typed texts are shown exactly as they are: with plain text set, QLabel does not
// look for rich text, so a "<" in a name stays a character.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A scrolling column of rows, each laid out by its own layout once its theme applies, so a row is as
// tall as its themed buttons ask (a list's item sized ahead of the theme leaves them a few pixels). It
// asks for the height of its rows, up to a dialog list's height, so that a few rows show whole (a name
// with its reason under it included) and only a longer list scrolls.
class RowColumn : public QScrollArea {
public:
    // The trailing stretch stays the last item of the layout as long as the column lives: it
    // pushes a few rows to the top, addRow() inserts ahead of it and clear() stops short of it.
    RowColumn(const QString& name, QWidget* parent)
        : QScrollArea(parent) {
        setObjectName(name);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVariant(this, Variant::transparent);
        auto* inner = new QWidget;
        _rows = new QVBoxLayout(inner);
        _rows->setContentsMargins(0, 0, 0, 0);
        _rows->setSpacing(0);
        _rows->addStretch(1);
        setWidget(inner);
        inner->installEventFilter(this);
    }
    // count() - 1 is the stretch's index, so a new row lands under the earlier ones: with two rows
    // and the stretch, count() is 3 and the row goes in at 2.
    void addRow(QWidget* row) { _rows->insertWidget(_rows->count() - 1, row); }
    QSize sizeHint() const override {
        widget()->ensurePolished(); // the rows' themed fonts and margins
        const int rows = widget()->sizeHint().height();
        return {QScrollArea::sizeHint().width(), std::min(rows, PanelSize::listHeight)};
    }
    // Empties the column down to the stretch, hence the loop's end at one item. takeAt() hands the
    // layout item over, so it is deleted here, while the row widget belongs to the inner widget
    // and is deleted later: the review dialog refills its list from a click on a button inside one
    // of these rows, and that button must outlive its own signal. Hiding the row at once keeps it
    // from showing among the new rows until the event loop removes it.
    void clear() {
        while (_rows->count() > 1) {
            QLayoutItem* item = _rows->takeAt(0);
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
    }
    QWidget* inner() const { return widget(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The rows changed (added, themed, removed): the height asked for follows them.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // QScrollArea filters the events of its own widget too, to keep the widget's size and the
        // scroll bars in step, so the event has to go on to it.
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QVBoxLayout* _rows;
};

// Keeps the names that contain the text, ignoring case and in their given order: "asp" keeps
// "Aspirin". An empty text is contained in every name, so emptying the search field brings the
// whole list back.
QStringList containing(const QStringList& names, const QString& text) {
    const QString needle = text.toLower();
    QStringList out;
    for (const QString& n : names) {
        if (n.toLower().contains(needle))
            out.append(n);
    }
    return out;
}

} // namespace

// Lists the components without a match, one row each, with two ways to settle one: a tap on a
// suggested name, or the search button, which opens the match dialog. Either way this dialog
// closes first, the checker records the choice and _rebuild() redraws the page, so the rows here
// are not refreshed in place. The row handlers are connected before the dialog exists, which is
// why they reach it through a shared guard that is filled in at the end.
void InteractionCheckerPagePass::_showUnresolvedComponentsDialog() {
    auto* content = new QWidget;
    content->setMinimumWidth(PanelSize::dialogWidth);
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* list = new RowColumn(QStringLiteral("unresolvedList"), content);
    lay->addWidget(list);
    // The rows are made before the dialog opens, so that it is as tall as they ask.
    auto guard = std::make_shared<QPointer<AlertDialog>>();
    for (const QString& component : _checker.unresolvedComponents()) {
        auto* row = new QWidget(list->inner());
        row->setObjectName("unresolvedRow");
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(Spacing::s, Spacing::xxs, 0, Spacing::xxs);
        // A known drug the data does not list says so under its name; the database names nearest to it
        // follow, one tap to take one.
        const QString reason = _checker.unresolvedReason(component);
        const QStringList nearest = _checker.unresolvedSuggestions(component);
        // With nothing to explain or suggest, the name stands alone. In both branches the text
        // part takes the stretch, which keeps the search button at the right edge of the row.
        if (reason.isEmpty() && nearest.isEmpty()) {
            rl->addWidget(plainLabel(component, row), 1);
        } else {
            auto* texts = new QVBoxLayout;
            texts->addWidget(plainLabel(component, row));
            if (!reason.isEmpty()) {
                auto* why = plainLabel(reason, row);
                why->setObjectName("unresolvedReason");
                setVariant(why, Variant::secondary);
                texts->addWidget(why);
            }
            if (!nearest.isEmpty()) {
                auto* line = new QHBoxLayout;
                line->setSpacing(Spacing::xs);
                auto* near = plainLabel(QStringLiteral("Nearest in the interaction database:"), row);
                setVariant(near, Variant::secondary);
                line->addWidget(near);
                for (const QString& name : nearest) {
                    auto* take = new QPushButton(name, row);
                    take->setObjectName("unresolvedSuggestion");
                    take->setCursor(Qt::PointingHandCursor);
                    take->setAccessibleName(QStringLiteral("Take ") + name + QStringLiteral(" for ") +
                                            component);
                    setVariant(take, Variant::text);
                    line->addWidget(take);
                    // The handler holds its own copies of the component and the name, as it runs
                    // long after this loop has ended.
                    connect(take, &QPushButton::clicked, this, [this, guard, component, name] {
                        // A second tap before the dialog is gone takes nothing more.
                        if (!_checker.unresolvedComponents().contains(component))
                            return;
                        if (*guard)
                            (*guard)->dismiss();
                        _checker.chooseForUnresolved(component, name);
                        _rebuild();
                    });
                }
                line->addStretch(1);
                texts->addLayout(line);
            }
            rl->addLayout(texts, 1);
        }
        auto* search = iconButton(QStringLiteral("search"), QStringLiteral("unresolvedSearchButton"), row);
        rl->addWidget(search);
        list->addRow(row);
        // The component's own text is the search text of the match dialog, so its first candidates
        // are the names similar to it. The checker is changed only in the inner callback, which
        // runs when a name is picked; cancelling there leaves the component unresolved.
        connect(search, &QToolButton::clicked, this, [this, guard, component] {
            if (*guard)
                (*guard)->dismiss();
            _showSearchDialogWithSwitch(component, [this, component](const QString& name) {
                _checker.chooseForUnresolved(component, name);
                _rebuild();
            });
        });
    }
    auto* dialog = AlertDialog::showAlert(this, QStringLiteral("Unresolved Components"), content,
                                          {QStringLiteral("Close")});
    // The guard is null until the line after this one. Being a QPointer, it turns null again when
    // the dialog is deleted, so a handler that runs late skips the dismissal instead of touching a
    // deleted dialog.
    dialog->setObjectName("unresolvedDialog");
    *guard = dialog;
}

// Lists the matches the checker made by itself, to be changed or deleted one by one. Unlike the
// unresolved list, this dialog stays open through the edits: each change goes to the checker, then
// to the page through _rebuild(), then into the rows through fill, which makes them anew from the
// checker's state. The order matters, since the page and the rows both read what the checker holds
// by then.
void InteractionCheckerPagePass::_showAutoMatchedComponentsDialog() {
    auto* content = new QWidget;
    content->setMinimumWidth(PanelSize::dialogWidth);
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(Spacing::s);
    auto* field = searchField(content);
    auto* list = new RowColumn(QStringLiteral("reviewList"), content);
    // The dialog opens while the list is still empty, and typing in the field can shorten it at
    // any time; the minimum keeps the dialog from being sized for no rows.
    list->setMinimumHeight(PanelSize::listHeight);
    lay->addWidget(field);
    lay->addWidget(list, 1);
    auto* dialog = AlertDialog::showAlert(this, QStringLiteral("Review Auto-Matched Components"), content,
                                          {QStringLiteral("Close")});
    dialog->setObjectName("reviewDialog");

    // The keys are taken when the dialog opens and when the field changes; a deleted key's row turns empty.
    auto keys = std::make_shared<QStringList>(_checker.reviewKeys(QString()));
    auto fill = std::make_shared<std::function<void()>>();
    *fill = [this, list, keys, fill] {
        // fill runs again after every edit and every change of the field, so the old rows go
        // first, or the list would show them twice.
        list->clear();
        for (const QString& key : *keys) {
            auto* row = new QWidget(list->inner());
            row->setObjectName("reviewRow");
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(Spacing::s, Spacing::xs, 0, Spacing::xs);
            if (_checker.hasMatch(key)) {
                auto* texts = new QVBoxLayout;
                texts->addWidget(plainLabel(QStringLiteral("Original: ") + key, row));
                // A text read by a rule says which: "inh" read as isoniazid is an abbreviation.
                const QString how = _checker.readingOf(key);
                // With the match "isoniazid" and the reading "abbreviation" the line is
                // "Auto-Matched: isoniazid (abbreviation)"; with an empty reading the brackets are
                // left out.
                auto* matched =
                    plainLabel(QStringLiteral("Auto-Matched: ") + _checker.matchOf(key) +
                                   (how.isEmpty() ? QString() : QStringLiteral(" (") + how + u')'),
                               row);
                setVariant(matched, Variant::secondary);
                texts->addWidget(matched);
                rl->addLayout(texts, 1);
                auto* edit = iconButton(QStringLiteral("edit"), QStringLiteral("reviewEditButton"), row);
                auto* remove =
                    iconButton(QStringLiteral("delete"), QStringLiteral("reviewDeleteButton"), row);
                rl->addWidget(edit);
                rl->addWidget(remove);
                // The match dialog opens while this one stays. Nothing changes unless a name is
                // picked there; then the key keeps its row and shows the new match.
                connect(edit, &QToolButton::clicked, this, [this, key, fill] {
                    _showSimilarDrugsDialog(key, [this, key, fill](const QString& name) {
                        _checker.changeMatch(key, name);
                        _rebuild();
                        (*fill)();
                    });
                });
                // The refill discards the very row this button sits in, which works because
                // clear() only schedules the deletion. The list of keys is left as it was, so the
                // other rows keep their places.
                connect(remove, &QToolButton::clicked, this, [this, key, fill] {
                    _checker.deleteMatch(key);
                    _rebuild();
                    (*fill)();
                });
            }
            list->addRow(row);
        }
    };
    // The list is the context object, so the connection ends with it and fill is not run from here
    // on a list that is gone.
    connect(field, &QLineEdit::textChanged, list, [this, keys, fill](const QString& text) {
        *keys = _checker.reviewKeys(text);
        (*fill)();
    });
    // The closure holds itself; the dialog's end breaks the cycle.
    connect(dialog, &AlertDialog::finished, this, [fill] { *fill = nullptr; });
    (*fill)();
}

// Lets the user pick a database name for the text, from the similar names or, with the switch on,
// from all of them. Both lists are taken once, at opening, and the switch and the field then only
// choose what part of them is shown. onChosen runs at most once per result, with the picked name;
// Cancel and dismissal do not call it.
void InteractionCheckerPagePass::_showSimilarDrugsDialog(const QString& text,
                                                         std::function<void(const QString&)> onChosen) {
    const QStringList similar = _checker.findSimilarDrugs(text);
    const QStringList all = _checker.database().names();

    auto* content = new QWidget;
    content->setMinimumWidth(PanelSize::dialogWidth);
    // The height is fixed so that the dialog keeps its size while the list goes from a few similar
    // names to the whole database and back.
    content->setFixedHeight(PanelSize::shortDialog);
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(Spacing::s);
    auto* switchRow = new QWidget(content);
    auto* sl = new QHBoxLayout(switchRow);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Search in all drugs"), switchRow);
    auto* toggle = new ToggleSwitch(switchRow);
    toggle->setObjectName("searchAllDrugsSwitch");
    toggle->setAccessibleName(label->text());
    sl->addWidget(label, 1);
    sl->addWidget(toggle);
    auto* field = searchField(content);
    auto* list = new QListWidget(content);
    list->setObjectName("matchCandidates");
    list->setFrameShape(QFrame::NoFrame);
    // The same names that source() gives while the switch is off.
    list->addItems(similar);
    lay->addWidget(switchRow);
    lay->addWidget(field);
    lay->addWidget(list, 1);

    auto* dialog = AlertDialog::showAlert(this, QStringLiteral("Select a New Match"), content,
                                          {QStringLiteral("Cancel")});
    dialog->setObjectName("selectMatchDialog");
    // Asked anew at each use, so it follows the switch. It holds its own copies of the two lists,
    // because this function has returned by the time the handlers run.
    const auto source = [toggle, similar, all] {
        return toggle->isChecked() ? all : similar;
    };
    connect(toggle, &ToggleSwitch::toggled, list, [field, list, source] {
        // Either way the field empties and the whole source shows.
        const QSignalBlocker quiet(field);
        // Without the blocker this would emit textChanged, and the handler below would fill the
        // list a first time just before it is filled here.
        field->clear();
        list->clear();
        list->addItems(source());
    });
    // The filter applies to the source the switch selects, not to the rows on show, so deleting a
    // letter brings back the names it had ruled out.
    connect(field, &QLineEdit::textChanged, list, [list, source](const QString& typed) {
        list->clear();
        list->addItems(containing(source(), typed));
    });
    // Ends the dialog with the name as its result, a QString, where the action buttons end it with
    // their index, an int.
    connect(list, &QListWidget::itemClicked, dialog,
            [dialog](QListWidgetItem* item) { dialog->done(item->text()); });
    openRowsByKeys(list);
    // This has to follow showAlert(), which was given no choice callback and therefore set an
    // empty result callback. The type tells the outcomes apart: a tapped row gives a QString and
    // is passed on, while "Cancel" gives the int 0 and a dismissal gives no valid value, and both
    // are dropped.
    dialog->setResultCallback([onChosen = std::move(onChosen)](const QVariant& result) {
        if (result.userType() == QMetaType::QString && onChosen)
            onChosen(result.toString());
    });
}

// The same dialog under another name, as the switch for searching all drugs is already part of it;
// the unresolved list comes in through here.
void InteractionCheckerPagePass::_showSearchDialogWithSwitch(const QString& text,
                                                             std::function<void(const QString&)> onChosen) {
    _showSimilarDrugsDialog(text, std::move(onChosen));
}

} // namespace tolvanex
