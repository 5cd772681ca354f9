#pragma once

// The two dictionary pages, word parts (dict_rps) and abbreviations (dict_abbr): the search controls, a
// type-ahead field over the terms and, below it, the chosen entry. Each loads its whole dictionary from
// its encrypted asset on a worker when it opens; until then (and after a failed load) every search finds
// nothing. The suggestions are the rows of a DictionaryListModel over the shared dictionary, so a list
// of every entry paints only the rows on screen.

#include "core/dict/dictionarylistmodel.h"
#include "core/dict/medicaldictionary.h"
#include "ui/common/pageload.h"
#include "ui/kit/page.h"

class QLabel;

namespace tolvanex {

class SearchControls;
class TypeAheadField;

class DictionaryPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DictionaryPage)
public:
    ~DictionaryPage() override;

    const MedicalDictionary& dictData() const { return *_dict; }
    QString selectedTerm() const { return _selectedTerm; }
    TypeAheadField* searchField() const { return _field; }
    SearchControls* searchControls() const { return _controls; }

    // The suggestions for a query as typed, with the current search mode.
    QStringList suggestionsFor(const QString& query) const;
    // The same with each suggestion's second line, as the list shows them.
    MedicalDictionary::SuggestionRows suggestionRowsFor(const QString& query) const;
    // Chooses a term as a tap on its suggestion does.
    void choose(const QString& term);
    // Chooses the entry of a suggestion row.
    void chooseRow(int row);

    static inline const QString kLoadErrorPrefix = QStringLiteral("Error loading data: ");
    static constexpr int kLoadErrorMs = 1000;
    const PageLoad<MedicalDictionary>& pageLoad() const { return _load; }

protected:
    DictionaryPage(DictionaryKind kind, QString assetPath, QWidget* parent);

private:
    void loadJson();
    void _showHelp();
    void _showEntry();
    bool _refreshList(const QString& query);

    DictionaryKind _kind;
    QString _assetPath;
    DictionaryPtr _dict;
    DictionaryListModel* _list = nullptr;
    QString _selectedTerm;
    int _selected = -1;
    SearchControls* _controls = nullptr;
    TypeAheadField* _field = nullptr;
    QLabel* _panel = nullptr;
    PageLoad<MedicalDictionary> _load{this};
};

// Medical word parts with their type and definition.
class dict_rps : public DictionaryPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dict_rps)
public:
    // assetPath: the encrypted dictionary; tests hand another file.
    explicit dict_rps(QWidget* parent = nullptr,
                      QString assetPath = MedicalDictionary::assetPath(DictionaryKind::WordParts));
    ~dict_rps() override;
};

// Medical abbreviations with their meaning.
class dict_abbr : public DictionaryPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dict_abbr)
public:
    explicit dict_abbr(QWidget* parent = nullptr,
                       QString assetPath = MedicalDictionary::assetPath(DictionaryKind::Abbreviations));
    ~dict_abbr() override;
};

} // namespace tolvanex
