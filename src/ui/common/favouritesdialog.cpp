/*
 * Names flow through three stages here: the full list as stored, the subset that passes the
 * search, and the list rows built from that subset. Typing, the switch and a reload that brings
 * different names all meet in _filter, which works out the subset and has _fill rebuild every row.
 * A row click closes the dialog with the row's name as result, and the result callback hands that
 * name to the open action. The widgets must be built before the first fill, because _fill writes
 * straight into the list.
 */
#include "ui/common/favouritesdialog.h"

#include "ui/common/toggleswitch.h"
#include "ui/kit/colours.h"
#include "ui/kit/icons.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

const QColor kGlass = OnDark::glass;
const QColor kBorder = OnDark::outline;
constexpr int kFavouritesRadius = Radius::medium;

} // namespace

FavouritesDialog::FavouritesDialog(QWidget* anyWidgetInWindow, QStringList names, OpenAction onOpen,
                                   FavouritesDialogConfig config)
    : FrostedDialog(anyWidgetInWindow)
    , _shown(names)
    , _onOpen(std::move(onOpen))
    , _config(std::move(config)) {
    // _shown has already copied names in the initialiser list, so the parameter can be moved from
    // below. The first fill therefore shows the full list without passing through _config.filter.
    setObjectName("favouritesDialog");
    _setNames(std::move(names));
    setSurfaceColor(Named::blackSurface);
    setSigma(20);
    setTint(kGlass);
    setRadius(kFavouritesRadius);
    setBorder(kBorder, 1);
    setContentSize(PanelSize::dialog);
    setContent(_buildContent());
    _fill();
    // The close button finishes with an invalid QVariant and a row click with a name, so only a
    // chosen row runs the open action.
    setResultCallback([this](const QVariant& result) {
        if (result.isValid() && _onOpen)
            _onOpen(result.toString());
    });
}

FavouritesDialog::~FavouritesDialog() = default;

// Both lists must change together: _filter tests _lowerNames at an index and takes the name from
// _names at the same one. The rows stay as they are until the caller runs _filter or _fill.
void FavouritesDialog::_setNames(QStringList names) {
    _names = std::move(names);
    _lowerNames.clear();
    _lowerNames.reserve(_names.size());
    for (const QString& name : std::as_const(_names))
        _lowerNames << name.toLower();
}

void FavouritesDialog::takeInStoredNames() {
    if (!_config.reload)
        return;
    std::optional<QStringList> now = _config.reload();
    // A failed read keeps the names already listed rather than emptying the dialog. Equal names in
    // the same order return early too, so merely coming back to the window does not rebuild the
    // rows.
    if (!now || *now == _names)
        return;
    _setNames(std::move(*now));
    _filter(_search ? _search->text() : QString());
}

bool FavouritesDialog::event(QEvent* event) {
    // Back in the window: another page or program may have changed the names meanwhile.
    if (event->type() == QEvent::WindowActivate)
        takeInStoredNames();
    return FrostedDialog::event(event);
}

FavouritesDialog* FavouritesDialog::showFavourites(QWidget* anyWidgetInWindow, const FavouritesFile& file,
                                                   OpenAction onOpen, FavouritesDialogConfig config) {
    // A reload given by the caller wins. The default one captures the file object by value because
    // it runs long after this call, when the caller's reference may be gone.
    if (!config.reload)
        config.reload = [file]() -> std::optional<QStringList> {
            const FavouritesFile::Contents now = file.load();
            // Unreadable becomes nullopt, not an empty list, so that takeInStoredNames can tell a
            // failed read from a file without favourites.
            if (now.state == FavouritesFile::State::Unreadable)
                return std::nullopt;
            return now.names();
        };
    auto* dialog =
        new FavouritesDialog(anyWidgetInWindow, file.load().names(), std::move(onOpen), std::move(config));
    dialog->open();
    return dialog;
}

QWidget* FavouritesDialog::_buildContent() {
    auto* root = new QWidget;
    auto* lay = new QVBoxLayout(root);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto* bar = FrostedDialog::header(root);
    bar->setObjectName("favouritesBar");
    QHBoxLayout* bl = FrostedDialog::headerRow(bar);
    bl->setContentsMargins(Spacing::l, Spacing::xs, Spacing::l, Spacing::xs);
    auto* heart = new QLabel(bar);
    heart->setPixmap(Icons::materialPixmap(_config.headerIcon, 24, OnDark::text, devicePixelRatioF()));
    _search = new QLineEdit(bar);
    capSearchQuery(_search);
    _search->setObjectName("favouritesSearch");
    _search->setPlaceholderText(QStringLiteral("Search"));
    setVariant(_search, Variant::onDark);
    bl->addWidget(heart);
    bl->addWidget(_search, 1);
    lay->addWidget(bar);
    connect(_search, &QLineEdit::textChanged, this, &FavouritesDialog::_filter);

    // The switch exists only when activeName is set. Code that finds it checked may therefore call
    // activeName without testing it.
    if (_config.activeName) {
        auto* row = new QWidget(root);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, Spacing::xs, 0, 0);
        rl->addStretch(1);
        auto* label = new QLabel(QStringLiteral("Show Active Names"), row);
        setVariant(label, Variant::onDark);
        _switch = new ToggleSwitch(row);
        _switch->setObjectName("showActiveNamesSwitch");
        _switch->setAccessibleName(label->text());
        rl->addWidget(label);
        rl->addWidget(_switch);
        rl->addStretch(1);
        lay->addWidget(row);
        // The switch goes through _filter, not just _fill, since a configured filter may pick
        // different names for each switch position.
        connect(_switch, &ToggleSwitch::toggled, this, [this] { _filter(_search->text()); });
    }

    auto* frame = new QWidget(root);
    auto* fl = new QVBoxLayout(frame);
    fl->setContentsMargins(Spacing::tileGap, Spacing::tileGap, Spacing::tileGap, Spacing::tileGap);
    _list = FrostedDialog::list(frame);
    _list->setObjectName("favouritesList");
    _list->setWordWrap(true);
    fl->addWidget(_list);
    lay->addWidget(frame, 1);
    // Without an open action a tap on a row does nothing: its button is the row's one action.
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The result is the stored name from UserRole, not the visible text, which may be an
        // active name or "N/A".
        if (_onOpen)
            done(item->data(Qt::UserRole).toString());
    });
    if (!_config.closeText.isEmpty()) {
        auto* close = new QPushButton(_config.closeText, root);
        close->setObjectName("closeButton");
        close->setCursor(Qt::PointingHandCursor);
        setVariant(close, Variant::text);
        connect(close, &QPushButton::clicked, this, [this] { done(QVariant()); });
        lay->addWidget(close, 0, Qt::AlignRight);
    }
    return root;
}

void FavouritesDialog::_filter(const QString& text) {
    if (_config.filter) {
        // Without a switch the last argument is false.
        _shown = _config.filter(_names, text, _switch && _switch->isChecked());
    } else if (text.isEmpty()) {
        _shown = _names;
    } else {
        // Both sides are in lower case: "ASP" becomes "asp" and finds "Aspirin" through its entry
        // "aspirin". Names that occur twice stay twice.
        const QString needle = text.toLower();
        _shown.clear();
        for (qsizetype i = 0; i < _names.size(); ++i)
            if (_lowerNames.at(i).contains(needle))
                _shown << _names.at(i);
    }
    _fill();
}

void FavouritesDialog::_fill() {
    const bool active = _switch && _switch->isChecked();
    _list->clear();
    for (const QString& name : std::as_const(_shown)) {
        QString label = name;
        if (active) {
            label = _config.activeName(name);
            // Only a null text becomes "N/A"; an empty but non-null one is shown as an empty
            // label.
            if (label.isNull())
                label = QStringLiteral("N/A");
        }
        if (!_config.onDelete && !_config.onAdd) {
            auto* item = new QListWidgetItem(label, _list);
            item->setData(Qt::UserRole, name);
            continue;
        }
        auto* item = new QListWidgetItem(_list);
        item->setData(Qt::UserRole, name);
        // The item has no text of its own, as the row widget draws it, so assistive tools get the
        // label through this role.
        item->setData(Qt::AccessibleTextRole, label);
        QWidget* row = _rowWithButton(name, label);
        // A label that needs more height makes the row taller, and ControlSize::toolbar is the
        // least height. The item must carry this hint because the list does not measure the widget
        // set on it.
        item->setSizeHint(QSize(0, qMax(row->sizeHint().height(), ControlSize::toolbar)));
        _list->setItemWidget(item, row);
    }
}

// A row that draws its own text, so that it wraps clear of the row's button; a click beside the
// button reaches the list as a click on the row.
QWidget* FavouritesDialog::_rowWithButton(const QString& name, const QString& label) {
    // onAdd takes precedence: with both actions set the row gets only the add button.
    const bool adds = bool(_config.onAdd);
    auto* row = new QWidget;
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(Spacing::s, Spacing::xs, 0, Spacing::xs);
    auto* text = new QLabel(label, row);
    text->setWordWrap(true);
    // Plain text keeps a name containing characters such as "<" from being read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    setVariant(text, Variant::onDark);
    setTextSize(text, TextSize::bodyLarge);
    auto* button = new QToolButton(row);
    button->setObjectName(adds ? "addButton" : "deleteButton");
    button->setIcon(Icons::material(adds ? QStringLiteral("add") : QStringLiteral("delete"), OnDark::text));
    button->setIconSize(IconSize::row);
    button->setFixedSize(ControlSize::smallButton, ControlSize::smallButton);
    button->setToolTip(adds ? QStringLiteral("Add") : QStringLiteral("Delete"));
    button->setAccessibleName((adds ? QStringLiteral("Add ") : QStringLiteral("Delete ")) + name);
    button->setCursor(Qt::PointingHandCursor);
    rl->addWidget(text, 1);
    rl->addWidget(button, 0, Qt::AlignVCenter);
    const auto& action = adds ? _config.onAdd : _config.onDelete;
    // The lambda holds its own copies of the action and the name. The button passes the stored
    // name even while the row shows the active one.
    connect(button, &QToolButton::clicked, this, [action, name] { action(name); });
    return row;
}

} // namespace tolvanex
