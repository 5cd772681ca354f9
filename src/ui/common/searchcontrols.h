#pragma once

// The controls above every search field: the field chooser, the "General Search" switch and the
// Start / Anywhere radio buttons, then the page's own search field. Each page configures the labels,
// when the chooser shows and where it starts; the controls keep the search mode and tell the page
// whether a change needs a new search (the switch) or only a redraw (the chooser, the radio buttons).

#include "core/common/searchmode.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;

namespace tolvanex {

class ToggleSwitch;

struct SearchControlsConfig {
    enum class FieldChooser {
        Always,         // the two drug searches
        WhileSwitchOff, // category, cosmetics and calculator selection pages
        None,           // pages that search one text per item
    };
    enum class RadioLabels {
        AfterButton,  // radio, " Start", radio, " Anywhere"
        BeforeButton, // "Start", radio, "Anywhere", radio
    };

    QString switchLabel = QStringLiteral("General Search"); // or "General Search:" / "General Search: "
    RadioLabels radioLabels = RadioLabels::AfterButton;
    FieldChooser fieldChooser = FieldChooser::Always;
    bool switchFirst = false; // the switch row above the chooser (the all-syrups calculator selection)
    QStringList fields;       // the chooser's entries in order; the first is where the switch resets it
    // Turning "General Search" on puts the chooser back on the first field (the drug searches); off:
    // the chosen field stays (category and cosmetics pages).
    bool switchResetsChooser = true;
    // Choosing a field empties the page's search field (category and cosmetics pages).
    bool fieldChoiceClearsText = false;
    // Where the page starts; a default mode starts on the first field with general search on and Start.
    SearchMode initial;
};

class SearchControls : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchControls)
public:
    explicit SearchControls(SearchControlsConfig config, QWidget* parent = nullptr);
    ~SearchControls() override;

    const SearchMode& mode() const { return _mode; }
    // Sets the shown state without emitting anything (pages that keep their mode process-wide).
    void setMode(const SearchMode& mode);
    const SearchControlsConfig& config() const { return _config; }
    QString firstField() const { return _config.fields.value(0); }

    // The page's search field goes below the controls; it is styled as the rounded outlined "Search"
    // field. The controls take ownership.
    void setSearchField(QLineEdit* field);
    QLineEdit* searchField() const { return _field; }

    // The rounded outlined look, for search fields placed elsewhere.
    static void styleSearchField(QLineEdit* field);

Q_SIGNALS:
    // The switch was turned: the page searches again for the text now in its field.
    void searchRequested();
    // The chooser or a radio button changed: the page redraws what it shows, without searching.
    void redrawRequested();

private:
    QWidget* _buildChooser();
    QWidget* _buildSwitchRow();
    QWidget* _buildRadioRow();
    void _show();
    void _onSwitch(bool on);
    void _onField(int index);
    void _onRadio(bool start);

    SearchControlsConfig _config;
    SearchMode _mode;
    QVBoxLayout* _layout = nullptr;
    QWidget* _chooserRow = nullptr;
    QComboBox* _chooser = nullptr;
    ToggleSwitch* _switch = nullptr;
    QWidget* _radioRow = nullptr;
    QRadioButton* _start = nullptr;
    QRadioButton* _anywhere = nullptr;
    QPointer<QLineEdit> _field;
    bool _updating = false;
};

} // namespace tolvanex
