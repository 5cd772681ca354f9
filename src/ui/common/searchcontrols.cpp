/*
 * Keeps one search mode and the widgets that show it in step. The constructor builds the rows in
 * the configured order, then _show() copies the mode into them; setMode() does the same for a mode
 * given from outside. In the other direction, a user's change reaches _onSwitch(), _onField() or
 * _onRadio(), which writes it into the mode before emitting searchRequested() or
 * redrawRequested(), so a slot reading mode() finds the new state. The _updating flag keeps the
 * two directions apart: while _show() runs, the handlers return at once.
 */
#include "ui/common/searchcontrols.h"

#include "ui/common/toggleswitch.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// Only the leading stretch is added here: each caller adds a second one after its widgets, and the
// two equal stretches centre them.
QHBoxLayout* centredRow(QWidget* row) {
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(Spacing::xs);
    lay->addStretch(1);
    return lay;
}

} // namespace

SearchControls::SearchControls(SearchControlsConfig config, QWidget* parent)
    : QWidget(parent)
    , _config(std::move(config))
    , _mode(_config.initial) {
    setObjectName("searchControls");
    // Filled in before _show(), which looks the field up by name; a name that is not among the
    // fields would select nothing.
    if (_mode.dropdownValue.isEmpty())
        _mode.dropdownValue = firstField();
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(Spacing::xs);
    if (_config.switchFirst)
        _layout->addWidget(_buildSwitchRow());
    if (_config.fieldChooser != SearchControlsConfig::FieldChooser::None)
        _layout->addWidget(_buildChooser());
    if (!_config.switchFirst)
        _layout->addWidget(_buildSwitchRow());
    _layout->addWidget(_buildRadioRow());
    _show();
}

SearchControls::~SearchControls() = default;

QWidget* SearchControls::_buildChooser() {
    _chooserRow = new QWidget(this);
    _chooserRow->setObjectName("fieldChooserRow");
    auto* lay = centredRow(_chooserRow);
    _chooser = new QComboBox(_chooserRow);
    _chooser->setObjectName("fieldChooser");
    _chooser->addItems(_config.fields);
    // As wide as its longest field, measured as it first shows (its fields never change). Adjusting at
    // every change would build its popup list now; a page built in its navigator (Navigator::pushBuilt)
    // gets no style change on the way in either, so the list is made only when it is first opened.
    _chooser->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    lay->addWidget(_chooser);
    lay->addStretch(1);
    // Connected after addItems(): filling an empty combo box selects its first entry and emits
    // currentIndexChanged, which would overwrite the initial dropdownValue.
    connect(_chooser, &QComboBox::currentIndexChanged, this, &SearchControls::_onField);
    return _chooserRow;
}

QWidget* SearchControls::_buildSwitchRow() {
    auto* row = new QWidget(this);
    row->setObjectName("generalSearchRow");
    auto* lay = centredRow(row);
    auto* label = new QLabel(_config.switchLabel, row);
    label->setObjectName("generalSearchLabel");
    label->setTextFormat(Qt::PlainText);
    _switch = new ToggleSwitch(row);
    _switch->setObjectName("generalSearchSwitch");
    _switch->setAccessibleName(_config.switchLabel);
    lay->addWidget(label);
    lay->addWidget(_switch);
    lay->addStretch(1);
    connect(_switch, &ToggleSwitch::toggled, this, &SearchControls::_onSwitch);
    return row;
}

QWidget* SearchControls::_buildRadioRow() {
    _radioRow = new QWidget(this);
    _radioRow->setObjectName("startAnywhereRow");
    auto* lay = centredRow(_radioRow);
    const bool after = _config.radioLabels == SearchControlsConfig::RadioLabels::AfterButton;
    auto add = [&](QRadioButton*& button, const QString& name, const QString& text) {
        button = new QRadioButton(_radioRow);
        button->setObjectName(name);
        if (after) {
            button->setText(QLatin1Char(' ') + text);
            lay->addWidget(button);
            return;
        }
        auto* label = new QLabel(text, _radioRow);
        label->setObjectName(name + "Label");
        label->setBuddy(button);
        // The button has no text of its own here, so assistive tools get its name this way.
        button->setAccessibleName(text);
        lay->addWidget(label);
        lay->addWidget(button);
    };
    add(_start, "startRadio", QStringLiteral("Start"));
    lay->addSpacing(Spacing::s);
    add(_anywhere, "anywhereRadio", QStringLiteral("Anywhere"));
    lay->addStretch(1);
    auto* group = new QButtonGroup(_radioRow);
    group->addButton(_start);
    group->addButton(_anywhere);
    // A change between the two buttons emits toggled twice, once for each; passing on only the one
    // turned on gives a single _onRadio() call.
    connect(_start, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            _onRadio(true);
    });
    connect(_anywhere, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            _onRadio(false);
    });
    return _radioRow;
}

void SearchControls::setMode(const SearchMode& mode) {
    _mode = mode;
    _show();
}

void SearchControls::_show() {
    _updating = true;
    _switch->setChecked(_mode.generalSearch);
    (_mode.searchFromBeginning ? _start : _anywhere)->setChecked(true);
    if (_chooser) {
        // A value that is not among the fields gives -1, which clears the chooser's selection.
        const int index = _config.fields.indexOf(_mode.dropdownValue);
        _chooser->setCurrentIndex(index);
        _chooserRow->setVisible(_config.fieldChooser == SearchControlsConfig::FieldChooser::Always ||
                                !_mode.generalSearch);
    }
    _radioRow->setVisible(!_mode.generalSearch);
    _updating = false;
}

void SearchControls::_onSwitch(bool on) {
    if (_updating)
        return;
    if (_config.switchResetsChooser)
        _mode.setGeneralSearch(on, firstField());
    else
        _mode.generalSearch = on;
    // Shown before the signal: the radio row, and a chooser that depends on the switch, appear or
    // go, and the chooser follows a reset field.
    _show();
    Q_EMIT searchRequested();
}

void SearchControls::_onField(int index) {
    if (_updating || index < 0)
        return;
    // The mode changes before the text is cleared, because clear() emits textChanged at once for a
    // non-empty field and a slot there may read mode().
    _mode.dropdownValue = _config.fields.value(index);
    if (_config.fieldChoiceClearsText && _field)
        _field->clear();
    Q_EMIT redrawRequested();
}

void SearchControls::_onRadio(bool start) {
    if (_updating || _mode.searchFromBeginning == start)
        return;
    _mode.searchFromBeginning = start;
    Q_EMIT redrawRequested();
}

void SearchControls::setSearchField(QLineEdit* field) {
    // _field is a QPointer, so a former field already destroyed elsewhere reads as null here.
    // Passing null just removes the former one.
    if (_field)
        _field->deleteLater();
    _field = field;
    if (!field)
        return;
    // A field made in these controls is styled once; one made apart is moved in.
    if (field->parentWidget() != this)
        field->setParent(this);
    styleSearchField(field);
    _layout->addWidget(field);
}

void SearchControls::styleSearchField(QLineEdit* field) {
    field->setPlaceholderText(QStringLiteral("Search"));
    field->setAccessibleName(QStringLiteral("Search"));
    field->setMinimumHeight(ControlSize::touch);
    setVariant(field, Variant::search);
    capSearchQuery(field);
}

} // namespace tolvanex
