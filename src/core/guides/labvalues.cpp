/*
 * Keeps lab items as parallel lists of names and JSON values, with a hash from name to position
 * and a search index over both. Loading decrypts and parses the file, fills the lists in file
 * order and builds the index last. Searches return positions in the name list, not names, so lists
 * and index must stay aligned. The report functions are separate: they list the presets, derive
 * titles from paths and read one report at a time.
 */
#include "core/guides/labvalues.h"

#include "core/common/searchmode.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/text/searchindex.h"

#include <algorithm>

namespace tolvanex {

namespace {

constexpr char kLabNameField[] = "n";

// "v3". Appended to the letter, not the letter put before the number's text: GCC 12 warns of an
// overlapping copy (-Wrestrict) it sees in the inlined insert at the front, which cannot happen.
std::string valueField(int i) {
    std::string name(1, 'v');
    name += std::to_string(i);
    return name;
}

} // namespace

LabData::LabData() = default;
LabData::~LabData() = default;
LabData::LabData(LabData&&) noexcept = default;
LabData& LabData::operator=(LabData&&) noexcept = default;

LabData LabData::fromJson(QByteArrayView plainJson) {
    Json doc = json::parse(std::string_view(plainJson.data(), size_t(plainJson.size())));
    json::requireObject(doc, "The lab data file");
    LabData out;
    out._names.reserve(qsizetype(doc.size()));
    out._items.reserve(doc.size());
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Must come before the name is appended: the size at this moment is the position the name
        // is about to take, 0 for the first item.
        out._positions.insert(json::toQString(it.key()), int(out._names.size()));
        out._names << json::toQString(it.key());
        // The value is moved out of doc, which is why doc is not const. doc is not read for this
        // entry again.
        out._items.push_back(std::move(it.value()));
    }
    out._buildIndex();
    return out;
}

Result<LabData> LabData::load(const QString& path) {
    return resultOfRead([&] { return fromJson(_decryptJsonBytes(json::readBytes(path))); });
}

// The index needs one fixed field list for all items, so the widest object sets it. Items with 2
// and 5 fields give _valueFields 5 and the fields n, v0 to v4; the smaller item's record simply
// has no v2 to v4.
void LabData::_buildIndex() {
    size_t widest = 0;
    for (const Json& item : _items) {
        if (item.is_object())
            widest = std::max(widest, item.size());
    }
    _valueFields = int(widest);
    std::vector<std::string> fieldNames{kLabNameField};
    for (int i = 0; i < _valueFields; ++i)
        fieldNames.push_back(valueField(i));
    Json records = Json::array();
    for (qsizetype i = 0; i < _names.size(); ++i) {
        Json r = Json::object();
        r[kLabNameField] = _names[i].toStdString();
        const Json& item = _items[size_t(i)];
        // An item that is not an object still gets a record holding its name. Skipping it would
        // shift later records away from their positions in _names.
        if (item.is_object()) {
            int f = 0;
            for (auto it = item.begin(); it != item.end(); ++it, ++f)
                r[valueField(f)] = it.value();
        }
        records.push_back(std::move(r));
    }
    _index = SearchIndex::build(MatcherVariant::WholeText, records, fieldNames);
}

Json LabData::fields(const QString& name) const {
    const auto it = _positions.constFind(name);
    if (it == _positions.constEnd() || !_items[size_t(*it)].is_object())
        return Json::object();
    return _items[size_t(*it)];
}

std::vector<int> LabData::search(const QString& query, bool generalSearch, bool fromBeginning) const {
    // Answered before the index is looked at, so an empty query also works on a
    // default-constructed object, which has no index.
    if (query.isEmpty())
        return everyRow(size_t(_names.size()));
    std::vector<int> out;
    if (!_index)
        return out;
    if (generalSearch) {
        // One more than _valueFields because field 0 is the name: with 5 value fields the list
        // runs from 0 to 5.
        std::vector<int> fields(size_t(_valueFields) + 1);
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i] = int(i);
        return _index->search(query, fields);
    }
    out = _index->search(query, {0});
    if (fromBeginning) {
        // Start only drops hits of the name search and adds none; the remaining positions keep
        // their order.
        std::erase_if(out, [&](int i) {
            return !searchmode::passesStart(StartTest::LowerFieldTypedQuery, _names[i], query, nullptr);
        });
    }
    return out;
}

LabPanel labPanel(const QString& selected, const Json& fields) {
    LabPanel p;
    p.heading = selected + QStringLiteral(": ");
    // Anything but an object leaves the panel with its heading alone.
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            p.fields.append({json::toQString(it.key()), json::textForm(it.value())});
    }
    return p;
}

QStringList labReportFiles() {
    // Built on the first call and kept; later calls return copies that share the list's data.
    static const QStringList files = [] {
        QStringList out;
        // The paths carry no ":/" prefix; loadLabReport() adds it.
        for (const char* title :
             {"Blood Coagulation Profile", "Blood Sugar Test Report", "Complete Blood Count (CBC)",
              "Hormone Test Report", "Kidney Function Test (KFT)", "Lipid Profile",
              "Liver Function Test (LFT)", "Semen Analysis Report", "Thyroid Function Test Report",
              "Urine Test Report"})
            out << QStringLiteral("assets/lab/") + QString::fromLatin1(title) + QStringLiteral(".json");
        return out;
    }();
    return files;
}

QString labReportTitle(const QString& path) {
    // "assets/lab/Lipid Profile.json" gives "Lipid Profile.json" here and "Lipid Profile" below. A
    // path without "/" is taken whole.
    const QString last = path.section(QLatin1Char('/'), -1);
    return last.section(QLatin1Char('.'), 0, 0);
}

Result<LabReport> loadLabReport(const QString& path) {
    // Accepts both the listed form and a full resource path: "assets/lab/a.json" becomes
    // ":/assets/lab/a.json". Any other path gets the prefix as well, so reports are read from
    // resources alone.
    const QString resource = path.startsWith(QLatin1String(":/")) ? path : QStringLiteral(":/") + path;
    return resultOfRead([&] {
        const Json doc = json::parse(_decryptJsonBytes(json::readBytes(resource)));
        json::requireObject(doc, "The lab report");
        LabReport out;
        for (auto it = doc.begin(); it != doc.end(); ++it)
            out.append({json::toQString(it.key()), json::textForm(it.value())});
        return out;
    });
}

} // namespace tolvanex
