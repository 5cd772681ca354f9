#pragma once

// The two downloaded drug data sets (Egypt in <documents>/ds, Saudi Arabia in <documents>/sds): which
// file is the data set, loading it on a worker into an immutable shared value with its search index,
// and the process-wide lists the search pages share.

#include "core/drugs/drugrecords.h"
#include "core/text/textmatcher.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvanex {

class SearchIndex;

enum class DrugCountry { Egypt, Saudi };

// What differs between the two data sets.
struct DrugDataSetInfo {
    QString folder;                  // "ds" / "sds", inside the documents folder
    QString filePrefix;              // "ds_" / "sds_"
    std::string versionKey;          // RemoteConfig's "ds_ver" / "sds_ver"
    std::vector<std::string> fields; // the searched fields, in the page's order; the chooser's entries
    std::string nameField;           // "Name" / "Trade Name"
    std::string priceField;          // "Price" / "Public price"
    QString currency;                // " E£" / " SAR", appended to prices on result rows and lists
    MatcherVariant variant;          // the search page's matcher
};
const DrugDataSetInfo& drugDataSetInfo(DrugCountry country);

// <documents>/ds or <documents>/sds.
QString drugDataSetFolder(DrugCountry country);

// The data set on disk: the most recently modified file of the folder whose name ends in ".json".
// The manager keeps a single such file and writes downloads to "<name>.json.part" first, which this
// never picks. The loader and the version notice both go through here, so they always talk about the
// same file. Empty when there is none.
QString currentDrugDataSetFile(DrugCountry country);

// The version in a data-set file name: "ds_27.json" (or a path ending in it) gives 27. The text
// after the last "_" up to the first "." must be decimal digits; anything else gives -1.
int drugDataSetVersionOf(const QString& fileNameOrPath);

struct DrugDataSet {
    DrugCountry country = DrugCountry::Egypt;
    DrugRecords records;                      // in file order
    std::shared_ptr<const SearchIndex> index; // over DrugDataSetInfo::fields
    QString fileName;                         // "ds_3.json"; empty for the empty starting list
    int version = -1;                         // from the file name
};
using DrugDataSetPtr = std::shared_ptr<const DrugDataSet>;

// An empty data set with an index, the value the process-wide lists start with.
DrugDataSetPtr emptyDrugDataSet(DrugCountry country);

struct DrugDataSetLoad {
    enum class Status {
        Loaded,
        NoFolder, // the folder is missing
        NoFile,   // the folder holds no ".json" file
        Failed,   // reading, decryption, JSON or shape error: no data at all, never a part
    };
    DrugCountry country = DrugCountry::Egypt;
    Status status = Status::Failed;
    DrugDataSetPtr dataSet; // set when Loaded
    QString error;          // for logs and tests; the pages show only "Error loading data"

    bool ok() const { return status == Status::Loaded; }
};

// The whole load of one data set, for a worker: finds the file, reads, decrypts, parses, checks that
// the document is a list of objects and builds the index. Touches no shared state.
DrugDataSetLoad loadDrugDataSet(DrugCountry country);

// Reads, decrypts and parses one data-set file (the worker's steps after finding it). Throws
// DecryptError or JsonError, with the messages of the file's fault.
DrugDataSetPtr readDrugDataSetFile(DrugCountry country, const QString& path);
// Parses decrypted bytes into a data set (the worker's last steps; also used by checks and tests).
// Throws JsonError unless the text is a list of objects (DrugRecords::parse).
DrugDataSetPtr parseDrugDataSet(DrugCountry country, const QByteArray& plainJson, const QString& fileName);
// A data set of records already read, with its index.
DrugDataSetPtr makeDrugDataSet(DrugCountry country, DrugRecords records, const QString& fileName);

// UI thread: starts loadDrugDataSet on a worker; the Saudi loading flag is raised at once. When the
// newest load of that country ends, the process-wide list and flags are updated (also when every page
// that asked has gone), then done runs for each caller whose context is still alive. A load overtaken
// by a later one of the same country is dropped, so an older file never replaces a newer list; its
// callers hear the later load's outcome. done may be empty; context is required with it.
void startDrugDataSetLoad(DrugCountry country, QObject* context = nullptr,
                          std::function<void(const DrugDataSetLoad&)> done = {});

// UI thread: the flag rules of a finished load. Loaded replaces the list; a missing folder or file
// marks the list as not loaded; a failed read keeps the last good list and its flag.
void applyDrugDataSetLoad(const DrugDataSetLoad& load);

// The snack bar of a failed load (0.5 s).
inline const QString kErrorLoadingDataText = QStringLiteral("Error loading data");
inline constexpr int kErrorLoadingDataMs = 500;

// Tells every open search page that a process-wide data set or its flags changed, so that each drops
// its barrier and searches the list now in force. Lives on the UI thread; signals are emitted there.
class DrugDataSetNotifier : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugDataSetNotifier)

public:
    static DrugDataSetNotifier& instance();

Q_SIGNALS:
    // The list was loaded or replaced, or marked not loaded (no folder, no file).
    void dataSetChanged(tolvanex::DrugCountry country);
    // The process-wide loading flag (the Saudi data set's) went up or down.
    void loadingChanged(tolvanex::DrugCountry country, bool loading);

private:
    DrugDataSetNotifier() = default;
};

// UI thread: sets globalSaudiDrugListLoading and tells the pages when it changes.
void setSaudiDrugListLoading(bool loading);

// Process-wide state; touched on the UI thread only. The lists are never null.
inline DrugDataSetPtr globalUpdatedDrugList = emptyDrugDataSet(DrugCountry::Egypt);
inline bool globalUpdatedDrugListLoaded = false;
inline DrugDataSetPtr globalSaudiDrugList = emptyDrugDataSet(DrugCountry::Saudi);
inline bool globalSaudiDrugListLoaded = false;
inline bool globalSaudiDrugListLoading = false;

} // namespace tolvanex
