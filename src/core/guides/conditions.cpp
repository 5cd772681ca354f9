/*
 * Turns the JSON object of condition texts into three structures that must agree: a name list in
 * file order, a hash from name to text, and a search index whose positions are places in that
 * list. Loading runs one way, from file bytes through decryption to parsing, and the index is
 * built last from the finished list and hash. Queries then read these structures without changing
 * them. The free functions turn a chosen condition into display text, styled lines and a web
 * search address.
 */
#include "core/guides/conditions.h"

#include "core/config/appconfig.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsonutil.h"
#include "core/text/searchindex.h"

namespace tolvanex {

namespace {

constexpr char kNameField[] = "n";
constexpr char kTextField[] = "t";

} // namespace

ConditionsData::ConditionsData() = default;
ConditionsData::~ConditionsData() = default;
ConditionsData::ConditionsData(ConditionsData&&) noexcept = default;
ConditionsData& ConditionsData::operator=(ConditionsData&&) noexcept = default;

ConditionsData ConditionsData::fromJson(QByteArrayView plainJson) {
    const Json doc = json::parse(std::string_view(plainJson.data(), size_t(plainJson.size())));
    json::requireObject(doc, "The conditions file");
    ConditionsData out;
    out._names.reserve(qsizetype(doc.size()));
    out._texts.reserve(qsizetype(doc.size()));
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // One value that is not a text rejects the whole file: the throw leaves before out is
        // returned, so no caller sees a half-filled object.
        if (!it.value().is_string())
            throw JsonError("The treatment of \"" + it.key() + "\" must be a text, not " +
                            it.value().type_name());
        const QString name = json::toQString(it.key());
        // A name that comes up again keeps its first place in _names while the insert below
        // replaces its text, so the list and the hash hold the same names.
        if (!out._texts.contains(name))
            out._names << name;
        out._texts.insert(name, json::toQString(it.value().get_ref<const std::string&>()));
    }
    // Must follow the loop, since it reads both _names and _texts. Without it _index stays null
    // and a General Search offers nothing.
    out._buildIndex();
    return out;
}

ConditionsData ConditionsData::fromFileText(QByteArrayView fileText) {
    return fromJson(_decryptJsonBytes(fileText));
}

Result<ConditionsData> ConditionsData::load(const QString& path) {
    return resultOfRead([&] { return fromFileText(json::readBytes(path)); });
}

// Entry i of _names, _lowerNames and the records belongs to the same condition. suggestions()
// relies on that to turn a hit back into a name, so the three must be filled in one order.
void ConditionsData::_buildIndex() {
    Json records = Json::array();
    _lowerNames.clear();
    _lowerNames.reserve(_names.size());
    for (const QString& name : _names) {
        Json r = Json::object();
        r[kNameField] = name.toStdString();
        r[kTextField] = _texts.value(name).toStdString();
        records.push_back(std::move(r));
        _lowerNames << name.toLower();
    }
    _index = SearchIndex::build(MatcherVariant::Ordered, records, {kNameField, kTextField});
}

std::optional<QString> ConditionsData::findKey(const QString& name) const {
    if (_texts.contains(name))
        return name;
    // For example " asthma " becomes "Asthma". Only the first letter changes, so a difference in
    // case further on still misses.
    const QString key = capitalize(name.trimmed());
    if (_texts.contains(key))
        return key;
    return std::nullopt;
}

QStringList ConditionsData::suggestions(const QString& query, bool generalSearch, bool fromBeginning) const {
    if (query.isEmpty())
        return _names;
    QStringList out;
    if (generalSearch) {
        if (!_index)
            return out;
        // 0 and 1 are the places of the name and text fields in the list given to
        // SearchIndex::build.
        for (int i : _index->search(query, {0, 1}))
            out << _names[i];
        return out;
    }
    // Spaces in the query count: "flu " does not match the name "Flu", whose lower-cased form is
    // "flu".
    const QString lower = query.toLower();
    for (qsizetype i = 0; i < _names.size(); ++i) {
        const bool match = fromBeginning ? _lowerNames[i].startsWith(lower) : _lowerNames[i].contains(lower);
        if (match)
            out << _names[i];
    }
    return out;
}

QString conditionTreatmentText(const ConditionsData& conditions, const QString& name) {
    if (const std::optional<QString> key = conditions.findKey(name))
        return QStringLiteral("Treatment options for ") + *key + QStringLiteral(":\n\n") +
               conditions.text(*key);
    return QStringLiteral("Treatment options for ") + capitalize(name.trimmed()) +
           QStringLiteral(" not found.");
}

QList<TreatmentLine> conditionLines(const QString& text) {
    QList<TreatmentLine> out;
    if (text.isEmpty())
        return out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    out.reserve(lines.size());
    for (const QString& raw : lines) {
        QString line = raw.trimmed();
        TreatmentLineKind kind = TreatmentLineKind::Plain;
        // Tested before "#", because the replacement itself puts a "#" in the line: "R / Aspirin"
        // becomes "# Aspirin" and must stay Prescribed. The mark counts anywhere in the line, so
        // "# R / Aspirin" is Prescribed too.
        if (line.contains(QLatin1String("R /"))) {
            line = line.replace(QLatin1String("R /"), QLatin1String("#")).trimmed();
            kind = TreatmentLineKind::Prescribed;
        } else if (line.startsWith(QLatin1Char('#'))) {
            kind = TreatmentLineKind::Heading;
        }
        out.append({line + QLatin1Char('\n'), kind});
    }
    return out;
}

QUrl conditionInfoSearchUrl(const QString& condition) {
    const AppConfig& config = AppConfig::current();
    const QString query = QStringLiteral("site:") + config.medicalSite + QLatin1Char(' ') + condition;
    // Encoding leaves ASCII alone, so fromLatin1 loses nothing. Strict mode keeps QUrl from
    // repairing a malformed address by guesswork.
    return QUrl(config.webSearchUrl + QString::fromLatin1(QUrl::toPercentEncoding(query)), QUrl::StrictMode);
}

} // namespace tolvanex
