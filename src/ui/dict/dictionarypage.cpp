/*
 * Searches a medical dictionary as the user types and shows the chosen entry as rich text under
 * the field. The constructor builds the widgets around an empty dictionary, then starts a load on
 * a worker whose result replaces the shared pointer. A query refills the list model from the
 * current dictionary and the mode of the search controls; a chosen row or term becomes an index,
 * and _showEntry() turns that index into the panel. An index holds only for the dictionary it came
 * from, so chooseRow() compares the two before using it.
 */
#include "ui/dict/dictionarypage.h"

#include "core/base/offthreadfree.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/common/titlesearch.h"
#include "ui/kit/icons.h"
#include "ui/kit/sizes.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/theme.h"
#include "ui/kit/typeaheadfield.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// The headings marked Enabled and Disabled stand for the two states of the general search; leading
// spaces set the examples under their bullet.
SearchHelpContent wordPartsHelp() {
    return {QStringLiteral("Search Help"),
            {{QStringLiteral("🔍 General Search (Enabled)"),
              {QStringLiteral("• Searches across all medical terms, their types, and definitions"),
               QStringLiteral("• Shows results where any part matches your search term"),
               QStringLiteral("• Example: Searching \"cardio\" finds terms related to cardiology")}},
             {QStringLiteral("🎯 Specific Search (Disabled)"),
              {QStringLiteral("• \"Start\" option:"),
               QStringLiteral("    - Finds terms that begin with your search term"),
               QStringLiteral(
                   "    - Example: \"Hyper\" finds \"Hypertension\" but not \"Pulmonary Hypertension\""),
               QStringLiteral("• \"Anywhere\" option:"),
               QStringLiteral("    - Finds terms containing your term anywhere"),
               QStringLiteral(
                   "    - Example: \"Hyper\" finds both \"Hypertension\" and \"Pulmonary Hypertension\"")}},
             {QStringLiteral("💡 Search Tips:"),
              {QStringLiteral("• Try both formal and common terms (e.g., \"MI\" or \"heart attack\")"),
               QStringLiteral("• For medications, try both generic and brand names"),
               QStringLiteral("• Use word roots (e.g., \"hepato-\" for liver-related terms)")}}}};
}

SearchHelpContent abbreviationsHelp() {
    return {QStringLiteral("Search Help"),
            {{QStringLiteral("🔍 General Search (Enabled)"),
              {QStringLiteral("• Searches across all abbreviations and their meanings"),
               QStringLiteral("• Shows results where any part matches your search term"),
               QStringLiteral("• Example: Searching \"cardio\" finds abbreviations related to cardiology")}},
             {QStringLiteral("🎯 Specific Search (Disabled)"),
              {QStringLiteral("• \"Start\" option:"),
               QStringLiteral("    - Finds abbreviations that begin with your search term"),
               QStringLiteral("    - Example: \"BP\" finds \"BP\" but not \"JBP\""),
               QStringLiteral("• \"Anywhere\" option:"),
               QStringLiteral("    - Finds abbreviations containing your term anywhere"),
               QStringLiteral("    - Example: \"BP\" finds both \"BP\" and \"JBP\"")}},
             {QStringLiteral("💡 Tips for Searching:"),
              {QStringLiteral("• Try both the abbreviation and full term (e.g., \"CXR\" or \"chest x-ray\")"),
               QStringLiteral("• For medications, try both generic and brand names"),
               QStringLiteral("• Common prefixes/suffixes:"),
               QStringLiteral("   - \"q\" for frequency (q.d., q.i.d.)"),
               QStringLiteral("   - \"h\" for time (h.s., q.h.)"),
               QStringLiteral("   - \"IV\" for intravenous routes")}}}};
}

} // namespace

// _dict starts as an empty dictionary of the same kind, not as null, so searches and dictData()
// can dereference it before the load ends. The load starts last, once the field, the list and the
// panel exist.
DictionaryPage::DictionaryPage(DictionaryKind kind, QString assetPath, QWidget* parent)
    : Page(parent)
    , _kind(kind)
    , _assetPath(std::move(assetPath))
    , _dict(makeSharedFreedOffUiThread<const MedicalDictionary>(kind))
    , _list(new DictionaryListModel(this)) {
    const bool words = kind == DictionaryKind::WordParts;
    setObjectName(words ? "dict_rps" : "dict_abbr");
    setTitle(words ? QStringLiteral("Medical Words Type") : QStringLiteral("Medical Abbreviations"));
    addHelpButton(QStringLiteral("Search Help"), [this] { _showHelp(); })->setObjectName("helpButton");

    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(Spacing::l, Spacing::s, Spacing::l, Spacing::l);

    const TitleSearch search =
        makeTitleSearch(body, QStringLiteral("dictionarySearch"), QStringLiteral("Search"));
    _controls = search.controls;
    _field = search.field;
    // The callback refills _list in place, so the rows the field shows are the ones chooseRow()
    // later looks up.
    _field->setSuggestionModel(_list, [this](const QString& query) { return _refreshList(query); });
    connect(_field, &TypeAheadField::suggestionRowSelected, this, &DictionaryPage::chooseRow);
    lay->addWidget(_controls);

    _panel = new QLabel(body);
    _panel->setObjectName("entryPanel");
    // The label reads its text as HTML, so _showEntry() has to escape what comes from the
    // dictionary.
    _panel->setTextFormat(Qt::RichText);
    _panel->setWordWrap(true);
    _panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont panelFont = _panel->font();
    panelFont.setPixelSize(TextSize::body);
    _panel->setFont(panelFont);
    _panel->hide();
    lay->addSpacing(Spacing::l);
    lay->addWidget(_panel);
    lay->addStretch(1);
    setBody(body);

    // The page shows at once and finds nothing until its dictionary has arrived.
    loadJson();
}

DictionaryPage::~DictionaryPage() = default;

// Reading, deciphering, parsing and indexing grow with the dictionary: a worker does them.
void DictionaryPage::loadJson() {
    // The worker gets copies of the kind and the path, so it reads no member of the page while the
    // user goes on using it.
    _load.start(
        PageLoadShows::Page,
        [kind = _kind, path = _assetPath] { return MedicalDictionary::load(kind, path); },
        [this](MedicalDictionary loaded) {
            // Only the pointer is replaced: a list filled earlier keeps the dictionary its rows
            // came from. The list is not refilled here and takes up the new dictionary at its next
            // query.
            _dict = makeSharedFreedOffUiThread<const MedicalDictionary>(std::move(loaded));
        },
        // the page stays usable with an empty dictionary
        [this](const QString& error) {
            SnackBar::showMessage(this, kLoadErrorPrefix + error, kLoadErrorMs);
        });
}

QStringList DictionaryPage::suggestionsFor(const QString& query) const {
    return suggestionRowsFor(query).terms;
}

// Reads the mode at the time of the call, so a switch flipped after the query was typed already
// counts.
MedicalDictionary::SuggestionRows DictionaryPage::suggestionRowsFor(const QString& query) const {
    const SearchMode& mode = _controls->mode();
    return _dict->suggestionRows(query, mode.generalSearch, mode.searchFromBeginning);
}

// The list's rows: the hits of the query, each row keeping its entry of the dictionary searched.
bool DictionaryPage::_refreshList(const QString& query) {
    const SearchMode& mode = _controls->mode();
    // The hits go in together with the dictionary they index, which keeps their places meaningful
    // when a load replaces _dict.
    _list->setHits(_dict, _dict->search(query, mode.generalSearch, mode.searchFromBeginning),
                   mode.generalSearch);
    return _list->uniformRows();
}

// A term the dictionary lacks gives a negative index, which clears the selected term and hides the
// panel instead of leaving the previous entry on show.
void DictionaryPage::choose(const QString& term) {
    _selected = _dict->indexOf(term);
    _selectedTerm = _selected < 0 ? QString() : term;
    _showEntry();
}

void DictionaryPage::chooseRow(int row) {
    // The row's own dictionary: one that arrived after the list was filled has other places.
    _selected = _list->dictionary() == _dict ? _list->entryIndexAt(row) : -1;
    // The index is tested first because -1 names no entry. A row of an outdated list ends here
    // with an empty term and a hidden panel.
    _selectedTerm = _selected < 0 ? QString() : _dict->at(_selected).term;
    _showEntry();
}

void DictionaryPage::_showEntry() {
    // An entry without a panel stays selected: only the display is hidden, and selectedTerm()
    // still returns it.
    if (_selected < 0 || !_dict->hasPanel(_selected)) {
        _panel->hide();
        return;
    }
    const DictionaryEntry& e = _dict->at(_selected);
    // Yellow 700 in the shade that reads on the page (a deep amber on light themes).
    const QString accent = Theme::current().readable(Named::yellow700).name();
    // Escaping has to come before the line breaks are put in. The other way round the break tags
    // would be escaped too and show up as text.
    const auto text = [](const QString& s) {
        return s.toHtmlEscaped().replace('\n', "<br>");
    };
    QString html = QStringLiteral("<span style='color:%1'>%2</span>").arg(accent, text(e.term));
    if (_kind == DictionaryKind::WordParts) {
        // One arg() call fills all the places in a single pass: %1 colours both labels, and a type
        // that contains "%3" stays as written. Chained calls would put the definition into it.
        html += QStringLiteral("<br><br><br><b style='color:%1'>Type: </b>%2<br>"
                               "<b style='color:%1'>Definition: </b>%3<br>")
                    .arg(accent, text(e.type), text(e.definition));
    } else {
        html += QStringLiteral("<br><br>%1<br>").arg(text(e.meaning));
    }
    _panel->setText(html);
    _panel->show();
}

void DictionaryPage::_showHelp() {
    SearchHelpDialog::showHelp(this,
                               _kind == DictionaryKind::WordParts ? wordPartsHelp() : abbreviationsHelp());
}

// The subclass only fixes the kind, which decides title, help text, panel layout and the
// dictionary loaded; the rest is shared with the abbreviations page.
dict_rps::dict_rps(QWidget* parent, QString assetPath)
    : DictionaryPage(DictionaryKind::WordParts, std::move(assetPath), parent) {}
dict_rps::~dict_rps() = default;

dict_abbr::dict_abbr(QWidget* parent, QString assetPath)
    : DictionaryPage(DictionaryKind::Abbreviations, std::move(assetPath), parent) {}
dict_abbr::~dict_abbr() = default;

} // namespace tolvanex
