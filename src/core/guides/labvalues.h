#pragma once

// The lab page's data and search: assets/lab.json, an encrypted data file whose JSON document is one
// object, lab item name -> an object of fields (field name -> value, shown in its text form), both in
// file order; and the ten lab report presets under assets/lab/.
//
// Item names and field values are normalised once into a search index when the file is read, so a
// query only normalises itself.

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tolvanex {

class SearchIndex;

inline const QString kLabAsset = QStringLiteral(":/assets/lab.json");
inline constexpr char kLabFavouritesFile[] = "favoritelabitem.json";

class LabData {
public:
    LabData();
    ~LabData();
    LabData(LabData&&) noexcept;
    LabData& operator=(LabData&&) noexcept;

    // From a decrypted JSON text. Throws JsonError when it is not a JSON object.
    static LabData fromJson(QByteArrayView plainJson);
    // Reads, decrypts and parses the asset (or the file at path); fails with the reason (missing, not our
    // encryption, not a JSON object). Never throws; safe on a worker.
    static Result<LabData> load(const QString& path = kLabAsset);

    const QStringList& names() const { return _names; }
    qsizetype size() const { return _names.size(); }
    bool isEmpty() const { return _names.isEmpty(); }
    // The item's fields; an empty object when the name is not an item or its value is not an object.
    Json fields(const QString& name) const;

    // Positions in names() of the suggestions for a query as typed (not trimmed), in file order. An
    // empty query offers every item. General search: the whole-text match over the name or any field
    // value of an object item. Otherwise the name must match, and under Start (fromBeginning) the
    // lower-cased name must also begin with the first character of the lower-cased query.
    std::vector<int> search(const QString& query, bool generalSearch, bool fromBeginning) const;

private:
    void _buildIndex();

    QStringList _names;
    QHash<QString, int> _positions;
    std::vector<Json> _items; // the values, in file order
    std::shared_ptr<const SearchIndex> _index;
    int _valueFields = 0; // index fields after the name
};

// The panel's text, heading and fields in order (field name, ": ", the value's text form).
struct LabPanel {
    QString heading; // selectedLabItem + ": "
    QList<QPair<QString, QString>> fields;
};
LabPanel labPanel(const QString& selected, const Json& fields);

// The name of the item chosen last on a lab page; set by choosing an item, never cleared. A lab page
// opens with it and keeps its own choice from then on, so two open pages never show or act on each
// other's item. Lives for the whole run; touched on the UI thread only.
inline QString selectedLabItem;

// The ten report presets in their order, and a report's title: the part of the path after its last
// "/", cut before its first ".".
QStringList labReportFiles();
QString labReportTitle(const QString& path);
// A report's headings and texts in file order, or the reason it cannot be read (missing asset, not our
// encryption, not a JSON object). Never throws.
using LabReport = QList<QPair<QString, QString>>;
Result<LabReport> loadLabReport(const QString& path);

} // namespace tolvanex
