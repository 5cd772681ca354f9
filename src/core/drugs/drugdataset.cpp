/*
 * Finds a country's newest .json file, turns it into an immutable indexed data set and publishes
 * that to the process-wide lists. startDrugDataSetLoad runs loadDrugDataSet on a worker, which
 * hands its outcome back as a plain value. Back from the worker, applyDrugDataSetLoad swaps the
 * list and flags and signals the notifier, and then the waiting callbacks run. That order lets a
 * callback read the globals and find the new state. Loads are kept per country, so one country's
 * load does not displace the other's.
 */
#include "core/drugs/drugdataset.h"

#include "core/base/largebuffer.h"
#include "core/base/latestresult.h"
#include "core/base/offthreadfree.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/storage/paths.h"
#include "core/text/searchindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

namespace tolvanex {

// Function-local statics, because the header's global lists reach this through emptyDrugDataSet
// during static initialisation. Their initialisation is also thread-safe, so a worker and the UI
// thread can both call it.
const DrugDataSetInfo& drugDataSetInfo(DrugCountry country) {
    static const DrugDataSetInfo egypt{
        QStringLiteral("ds"),
        QStringLiteral("ds_"),
        "ds_ver",
        {"Name", "Active_Ingredient", "Company", "Category"},
        "Name",
        "Price",
        QStringLiteral(" E£"),
        MatcherVariant::DrugSearch,
    };
    static const DrugDataSetInfo saudi{
        QStringLiteral("sds"),
        QStringLiteral("sds_"),
        "sds_ver",
        {"Trade Name", "Scientific Name", "Marketing Company", "Product type"},
        "Trade Name",
        "Public price",
        QStringLiteral(" SAR"),
        MatcherVariant::Ordered,
    };
    return country == DrugCountry::Egypt ? egypt : saudi;
}

QString drugDataSetFolder(DrugCountry country) {
    return Paths::documents() + QLatin1Char('/') + drugDataSetInfo(country).folder;
}

QString currentDrugDataSetFile(DrugCountry country) {
    const QDir dir(drugDataSetFolder(country));
    // QDir::Time puts the newest first, so the first name that matches is the answer. A missing
    // folder yields no entries and thus an empty path.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo& f : files) {
        if (f.fileName().endsWith(QLatin1String(".json")))
            return f.filePath();
    }
    return {};
}

// "/x/ds/ds_27.json" is cut to "ds_27.json", then "27.json", then "27". Without a "/" or "_",
// lastIndexOf gives -1 and the +1 keeps the whole text, so "27.json" also gives 27.
int drugDataSetVersionOf(const QString& fileNameOrPath) {
    QString name = fileNameOrPath.mid(fileNameOrPath.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('_')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString digits = dot < 0 ? name : name.left(dot);
    // Nine digits reach at most 999999999, which fits an int, so toInt below cannot overflow.
    if (digits.isEmpty() || digits.size() > 9)
        return -1;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return digits.toInt();
}

namespace {

std::shared_ptr<const SearchIndex> indexOf(DrugCountry country, const DrugRecords& records) {
    const DrugDataSetInfo& info = drugDataSetInfo(country);
    std::vector<int> keys;
    // Columns go in the order of info.fields, so each column lines up with its field name.
    for (const std::string& field : info.fields)
        keys.push_back(records.keyIndex(field));
    return SearchIndex::build(info.variant, records.values(), info.fields, records.columns(keys));
}

} // namespace

DrugDataSetPtr emptyDrugDataSet(DrugCountry country) {
    auto set = std::make_shared<DrugDataSet>();
    set->country = country;
    // An index is built even over no records, since code such as firstRecordNamed dereferences it
    // without a null check.
    set->index = indexOf(country, set->records);
    return set;
}

DrugDataSetPtr makeDrugDataSet(DrugCountry country, DrugRecords records, const QString& fileName) {
    auto set = makeSharedFreedOffUiThread<DrugDataSet>();
    set->country = country;
    set->records = std::move(records);
    // Must follow the move and read set->records: the parameter has been moved from by now.
    set->index = indexOf(country, set->records);
    set->fileName = fileName;
    set->version = drugDataSetVersionOf(fileName);
    return set;
}

DrugDataSetPtr parseDrugDataSet(DrugCountry country, const QByteArray& plainJson, const QString& fileName) {
    return makeDrugDataSet(
        country, DrugRecords::parse(std::string_view(plainJson.constData(), size_t(plainJson.size()))),
        fileName);
}

// The read buffer is a temporary that lives to the end of the parse statement; naming it would
// keep it in memory during indexing.
DrugDataSetPtr readDrugDataSetFile(DrugCountry country, const QString& path) {
    // The deciphered text is gone before the index is built.
    DrugRecords records = DrugRecords::parse(readLargeDataFile(path).view());
    return makeDrugDataSet(country, std::move(records), QFileInfo(path).fileName());
}

DrugDataSetLoad loadDrugDataSet(DrugCountry country) {
    DrugDataSetLoad load;
    load.country = country;
    const QString folder = drugDataSetFolder(country);
    if (!QFileInfo(folder).isDir()) {
        load.status = DrugDataSetLoad::Status::NoFolder;
        load.error = QStringLiteral("The folder %1 does not exist").arg(folder);
        return load;
    }
    const QString path = currentDrugDataSetFile(country);
    if (path.isEmpty()) {
        load.status = DrugDataSetLoad::Status::NoFile;
        load.error = QStringLiteral("The folder %1 holds no data set").arg(folder);
        return load;
    }
    // Status becomes Loaded only after dataSet is assigned, so an exception leaves the initial
    // Failed with a null dataSet, and the handlers need to fill in only the error.
    try {
        load.dataSet = readDrugDataSetFile(country, path);
        load.status = DrugDataSetLoad::Status::Loaded;
    } catch (const DecryptError& e) {
        load.error = e.message();
    } catch (const JsonError& e) {
        load.error = e.message();
    } catch (const std::exception& e) {
        load.error = QString::fromUtf8(e.what());
    }
    return load;
}

void applyDrugDataSetLoad(const DrugDataSetLoad& load) {
    const bool egypt = load.country == DrugCountry::Egypt;
    DrugDataSetPtr& list = egypt ? globalUpdatedDrugList : globalSaudiDrugList;
    bool& loaded = egypt ? globalUpdatedDrugListLoaded : globalSaudiDrugListLoaded;
    bool changed = false;
    switch (load.status) {
    case DrugDataSetLoad::Status::Loaded:
        // A null data set is ignored even when marked Loaded, which keeps the global lists
        // non-null.
        if (load.dataSet) {
            list = load.dataSet;
            loaded = true;
            changed = true;
        }
        break;
    case DrugDataSetLoad::Status::NoFolder:
    case DrugDataSetLoad::Status::NoFile:
        // Signals only when the flag really drops: a second load that finds no file stays silent.
        // The list itself is left in place.
        changed = loaded;
        loaded = false;
        break;
    case DrugDataSetLoad::Status::Failed:
        break; // the last good list stays searchable
    }
    if (changed)
        Q_EMIT DrugDataSetNotifier::instance().dataSetChanged(load.country);
    // Runs for every status, Failed included, or the flag raised at the start would stay up. Slots
    // of dataSetChanged called directly still see it raised.
    if (!egypt)
        setSaudiDrugListLoading(false);
}

DrugDataSetNotifier& DrugDataSetNotifier::instance() {
    // The object belongs to the thread that makes the first call, so that call has to come from
    // the UI thread.
    static DrugDataSetNotifier* notifier = new DrugDataSetNotifier; // lives for the whole run
    return *notifier;
}

void setSaudiDrugListLoading(bool loading) {
    // Two starts in a row therefore emit loadingChanged once.
    if (globalSaudiDrugListLoading == loading)
        return;
    globalSaudiDrugListLoading = loading;
    Q_EMIT DrugDataSetNotifier::instance().loadingChanged(DrugCountry::Saudi, loading);
}

namespace {

// The loads of one country. The application object is the context, so the lists are stored even when
// the page that started the load is gone.
struct DrugDataSetLoads {
    // Read when loadsOf first runs, so the application object must exist by then.
    LatestResult<DrugDataSetLoad> latest{QCoreApplication::instance()};
    std::vector<std::pair<QPointer<QObject>, std::function<void(const DrugDataSetLoad&)>>> waiting;
};

DrugDataSetLoads& loadsOf(DrugCountry country) {
    static DrugDataSetLoads egypt;
    static DrugDataSetLoads saudi;
    return country == DrugCountry::Egypt ? egypt : saudi;
}

} // namespace

void startDrugDataSetLoad(DrugCountry country, QObject* context,
                          std::function<void(const DrugDataSetLoad&)> done) {
    if (country == DrugCountry::Saudi)
        setSaudiDrugListLoading(true);
    DrugDataSetLoads& loads = loadsOf(country);
    // Callers wait in a list that is not tied to one run. If load A is overtaken by B, A's caller
    // is still here when B ends and is answered with B's result. A null context makes the QPointer
    // null, so its callback would never run.
    if (done)
        loads.waiting.emplace_back(context, std::move(done));
    loads.latest.run([country] { return loadDrugDataSet(country); },
                     [&loads](const DrugDataSetLoad& load) {
                         applyDrugDataSetLoad(load);
                         // Emptied before the loop, so a callback that starts another load adds to
                         // a fresh list instead of the one being walked.
                         const auto waiting = std::exchange(loads.waiting, {});
                         for (const auto& [caller, callback] : waiting) {
                             // Tested just before each call, since an earlier callback may have
                             // destroyed this caller.
                             if (caller)
                                 callback(load);
                         }
                     });
}

} // namespace tolvanex
