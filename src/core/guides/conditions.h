#pragma once

// The conditions page's data and rules: the treatment file assets/conditions.json (an encrypted data
// file whose JSON document is one object, condition name -> treatment text, in file order), the
// suggestions of its three search modes, the treatment text of a chosen condition and how its lines
// are drawn, and the web look-up of a condition.
//
// The names and treatment texts are normalised once into a search index when the file is read, so a
// General Search query only normalises itself.

#include "core/base/result.h"
#include "core/guides/diseasetreatment.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

namespace tolvanex {

class SearchIndex;

inline const QString kConditionsAsset = QStringLiteral(":/assets/conditions.json");
// The family's favourites, inside <documents>/favorites.
inline constexpr char kConditionsFavouritesFile[] = "conditions.json";

class ConditionsData {
public:
    ConditionsData();
    ~ConditionsData();
    ConditionsData(ConditionsData&&) noexcept;
    ConditionsData& operator=(ConditionsData&&) noexcept;

    // From a decrypted JSON text. Throws JsonError when it is not an object of texts.
    static ConditionsData fromJson(QByteArrayView plainJson);
    // From the whole text of an encrypted file. Throws DecryptError or JsonError.
    static ConditionsData fromFileText(QByteArrayView fileText);
    // Reads, decrypts and parses the asset (or the file at path); fails with the reason (missing, not our
    // encryption, not an object of texts). Never throws; safe on a worker.
    static Result<ConditionsData> load(const QString& path = kConditionsAsset);

    const QStringList& names() const { return _names; }
    qsizetype size() const { return _names.size(); }
    bool contains(const QString& name) const { return _texts.contains(name); }
    QString text(const QString& name) const { return _texts.value(name); }

    // The key a chosen name stands for: the name itself when it is one, else its trimmed, capitalised
    // form when that is one.
    std::optional<QString> findKey(const QString& name) const;

    // The suggestions for a query as typed, in file order. An empty query offers every name. General
    // search: the ordered match over the name or, failing that, the treatment text. Otherwise Start
    // (fromBeginning) offers the names whose lower-cased form begins with the lower-cased query, and
    // Anywhere those that contain it; neither looks at the treatment text nor normalises anything.
    QStringList suggestions(const QString& query, bool generalSearch, bool fromBeginning) const;

private:
    void _buildIndex();

    QStringList _names;
    QStringList _lowerNames;
    QHash<QString, QString> _texts;
    std::shared_ptr<const SearchIndex> _index;
};
using ConditionsPtr = std::shared_ptr<const ConditionsData>;

// What the treatment area shows for a chosen suggestion: "Treatment options for <key>:\n\n<text>", or
// "Treatment options for <trimmed, capitalised name> not found.".
QString conditionTreatmentText(const ConditionsData& conditions, const QString& name);

// The lines of a treatment text as drawn: every line trimmed and followed by a line feed; a line that
// holds "R /" is a prescribed item shown with each "R /" turned into "#" (and trimmed again), a line
// that starts with "#" a heading, any other a plain line. None for an empty text.
QList<TreatmentLine> conditionLines(const QString& text);

// "More Info.": a web search for the condition restricted to the medical reference site. The whole
// query is percent-encoded, so a name with "&", "#" or "+" searches for exactly that name.
QUrl conditionInfoSearchUrl(const QString& condition);

inline const QString kSelectConditionFirstText = QStringLiteral("Please select a condition first");
inline const QString kConditionsDisclaimerText =
    QStringLiteral("The Treatment options are only for guidance, and further examination may require dosage "
                   "or drug modifications.");

// The conditions page's last choices for the whole run: a conditions screen opens with them and keeps
// its own from then on (two open screens never act on each other's condition); every choice is
// remembered for the next screen. Touched on the UI thread only and never reset.
inline QString globalSelectedCondition;
inline bool globalConditionSearchFromBeginning = true;

} // namespace tolvanex
