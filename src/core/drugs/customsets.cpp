/*
 * Creates, rewrites, renames and deletes the set files, and turns a set's records into notes, an
 * interaction hand-over and a price list. Saving and rewriting go through changeSet, which hands
 * an edit to the state-file writer; the edit looks at what stands on disk and gives either the new
 * bytes or a refusal. Renaming and deleting act on the folder entry itself, so they take the same
 * lock paths directly. The text readSet gave must come back to rewriteSet as the opened text,
 * because that comparison detects a change made in between.
 */
#include "core/drugs/customsets.h"

#include "core/drugs/price.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/storage/statelock.h"
#include "core/text/numberformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

namespace tolvanex::customsets {

// Both kinds are built on the first call and live until the program ends, so callers may keep the
// reference. A country other than Egypt gets the Saudi kind.
const SetKind& setKind(DrugCountry country) {
    static const SetKind egypt{DrugCountry::Egypt,      QStringLiteral("custom"),
                               QStringLiteral(".json"), "Name",
                               "Active_Ingredient",     "Price"};
    static const SetKind saudi{DrugCountry::Saudi, QStringLiteral("customKSA"), QStringLiteral(".txt"),
                               "Trade Name",       "Scientific Name",           "Public price"};
    return country == DrugCountry::Egypt ? egypt : saudi;
}

QString setFolder(DrugCountry country) {
    return Paths::inDocuments(setKind(country).folder);
}

// The tests run in order and the first one that hits gives the text. An empty name passes them
// all, so callers must test for it first.
QString nameProblem(const QString& name) {
    static const QString bad =
        QStringLiteral("The name may not hold / \\ < > : \" | ? * or control characters.");
    // Two full stops are refused anywhere in the name, so "a..b" fails too.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1String("..")))
        return QStringLiteral("The name may not be \".\" or hold \"..\".");
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\<>:\"|?*").contains(c))
            return bad;
    }
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return QStringLiteral("The name may not end in a full stop or a blank.");
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The system reserves a device name whatever extension follows, so only the part before the
    // first "." is compared: "con.txt" gives "con" and is refused, while "com10" passes because
    // the pattern takes a single digit.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed();
    if (device.match(stem).hasMatch())
        return QStringLiteral("\"%1\" is a name the system reserves.").arg(stem);
    return {};
}

// "/docs/custom/flu.v2.json" gives "flu", so sets that differ only after the first "." share a
// label. The label cannot be turned back into a path.
QString setLabel(const QString& path) {
    const QString last = path.section(QLatin1Char('/'), -1);
    return last.section(QLatin1Char('.'), 0, 0);
}

Result<QStringList> listSets(DrugCountry country) {
    const QString folder = setFolder(country);
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringList{};
    QDir dir(folder);
    // A plain file standing where the folder belongs is a failure as well, not an empty list.
    if (!info.isDir() || !dir.isReadable())
        return Failure{QStringLiteral("Cannot read the folder %1").arg(folder)};
    QStringList paths;
    // QDir::System is needed to list links whose target is gone; taken() counts those as occupying
    // a name, so the user has to be able to see them. The order is whatever the file system gives.
    for (const QString& entry : dir.entryList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (!statefile::isWriterFile(entry)) // a write or its lock, never a set
            paths << dir.filePath(entry);
    }
    return paths;
}

const SaveTexts& saveTexts(DrugCountry country) {
    static const SaveTexts egypt{
        QStringLiteral("The file name cannot be empty. Please enter a valid file name."),
        QStringLiteral("The custom drug set is empty. Please add drugs to the set."),
        QStringLiteral("A file with the same name already exists. Please choose a different name.")};
    static const SaveTexts saudi{
        QStringLiteral("Please provide a file name."),
        QStringLiteral(
            "The custom drug set is empty. Please add drugs using the \"+\" button in the drug list."),
        QStringLiteral("A file with the same name already exists. Please use a different file name.")};
    return country == DrugCountry::Egypt ? egypt : saudi;
}

namespace {

// One change of a set file through the state-file writer; answer gets the path or the failure.
void changeSet(const QString& path, statefile::Edit edit, QObject* context, const SetAnswer& answer) {
    // Path is captured by value because the queued write can finish after this call has returned.
    // A refusal carries the edit's own text unchanged; another failure gets a prefix saying that
    // the save failed.
    const auto toResult = [path](const statefile::Updated& u) -> Result<QString> {
        if (u.ok())
            return path;
        if (u.outcome == statefile::Updated::Outcome::Refused)
            return Failure{u.error};
        return Failure{QStringLiteral("The set could not be saved: %1").arg(u.error)};
    };
    // In this branch context plays no part, and the answer runs on the calling thread before
    // changeSet returns.
    if (!statefile::onUiThread()) {
        // A worker (or another program's main thread) makes it here and answers at once.
        const statefile::Updated u = statefile::update(path, edit);
        // The answer may be left out, and calling an empty std::function would throw.
        if (answer)
            answer(toResult(u));
        return;
    }
    // From the UI thread it is queued on the set's writer; the answer is the write's own. Without a
    // context it would go nowhere: the change then answers to a stand-in that lives as long as the
    // application.
    QObject* answerTo = context ? context : QCoreApplication::instance();
    statefile::submit(path, std::move(edit), answerTo, [toResult, answer](const statefile::Updated& u) {
        if (answer)
            answer(toResult(u));
    });
}

// Whether anything stands at path, a link that names nothing too.
bool taken(const QString& path) {
    // exists() follows a link and is false when the target is gone, hence the second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The locks of a set's current and new path, always taken in the same order.
struct TwoSetLocks {
    // second stays null when both paths are the same or the first lock failed. The locks are held
    // until this object is destroyed.
    std::unique_ptr<statefile::StateLock> first, second;
    QString error;
    TwoSetLocks(const QString& a, const QString& b) {
        // Renaming a.json to b.json while another caller renames b.json to a.json makes both ask
        // for a.json first. In opposite orders each could hold one lock and wait for the other.
        const QString low = std::min(a, b), high = std::max(a, b);
        first = std::make_unique<statefile::StateLock>(statefile::lockPathOf(low),
                                                       statefile::waitForThisThread());
        if (!first->isLocked()) {
            error = first->error();
            return;
        }
        if (low == high)
            return;
        second = std::make_unique<statefile::StateLock>(statefile::lockPathOf(high),
                                                        statefile::waitForThisThread());
        if (!second->isLocked())
            error = second->error();
    }
    // The error text doubles as the state, so a failure of either lock makes this false.
    bool held() const { return error.isEmpty(); }
};

} // namespace

void saveNewSet(DrugCountry country, const QString& name, bool setEmpty, const QString& notes,
                QObject* context, SetAnswer answer) {
    const SaveTexts& texts = saveTexts(country);
    QString problem;
    // Only the first problem is told: an empty name comes before an empty set, and the characters
    // are looked at last. None of these checks touches the disk.
    if (name.isEmpty())
        problem = texts.emptyName;
    else if (setEmpty)
        problem = texts.emptySet;
    else
        problem = nameProblem(name);
    if (!problem.isEmpty()) {
        // This answer runs before saveNewSet returns, on the UI thread too, so the caller must
        // have set up whatever the answer uses.
        if (answer)
            answer(Failure{problem});
        return;
    }
    // The extension is added to the name as typed: for Egypt "flu" becomes "flu.json", and
    // "flu.json" becomes "flu.json.json".
    const QString path = setFolder(country) + QLatin1Char('/') + name + setKind(country).extension;
    // Looked at under the set's lock, in the same step as the write: whatever stands there stays.
    const QByteArray text = notes.toUtf8();
    const QString nameTaken = texts.nameTaken;
    changeSet(
        path,
        [path, text, nameTaken](const std::optional<QByteArray>&,
                                QString* refusal) -> std::optional<QByteArray> {
            // What writers of other new sets left when they were cut short goes first, under their
            // own locks.
            statefile::clearDeadWriters(QFileInfo(path).path(), path);
            // The current bytes handed to the edit are ignored. Asking the folder instead means
            // that a subfolder or a dangling link blocks the name too.
            if (taken(path)) {
                *refusal = nameTaken;
                return std::nullopt;
            }
            return text;
        },
        context, answer);
}

// An empty file is a success with an empty text. The bytes are decoded just as rewriteSet decodes
// them, so an unchanged file compares equal even where malformed UTF-8 was replaced.
Result<QString> readSet(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("The set could not be read: %1").arg(file.errorString())};
    return QString::fromUtf8(file.readAll());
}

void rewriteSet(const QString& path, const QString& opened, const QString& text, QObject* context,
                SetAnswer answer) {
    changeSet(
        path,
        [opened, wanted = text.toUtf8()](const std::optional<QByteArray>& current,
                                         QString* refusal) -> std::optional<QByteArray> {
            // No current bytes means the set is gone; writing now would bring it back under its
            // old name.
            if (!current) {
                *refusal = kGoneSinceOpenedText;
                return std::nullopt;
            }
            // Only onto the text the user saw: another writer's text is never replaced unseen.
            if (*current != wanted && QString::fromUtf8(*current) != opened) {
                *refusal = kChangedSinceOpenedText;
                return std::nullopt;
            }
            return wanted;
        },
        context, answer);
}

// newName is the whole file name: unlike in saveNewSet no extension is added, so the caller passes
// it along. The work is done on the calling thread, which may wait for the locks.
Result<QString> renameSet(const QString& path, const QString& newName) {
    if (newName.isEmpty())
        return Failure{QStringLiteral("Please enter a new file name.")};
    if (const QString problem = nameProblem(newName); !problem.isEmpty())
        return Failure{problem};
    const QString target = QFileInfo(path).path() + QLatin1Char('/') + newName;
    // An unchanged name is a success without locks; going on would find the set's own file and
    // report the name as taken.
    if (target == path)
        return target;
    // Neither a save of this set nor one of a new set under the new name is under way meanwhile.
    const TwoSetLocks locks(path, target);
    if (!locks.held())
        return Failure{locks.error};
    // Looked at only once both locks are held, so a save that uses them cannot create the target
    // between this test and the rename.
    if (taken(target))
        return Failure{kNameTakenRenameText};
    QFile file(path);
    if (!file.rename(target))
        return Failure{QStringLiteral("The file could not be renamed: %1").arg(file.errorString())};
    return target;
}

Result<void> deleteSet(const QString& path) {
    const statefile::StateLock lock(statefile::lockPathOf(path), statefile::waitForThisThread());
    if (!lock.isLocked())
        return Failure{lock.error()};
    const QFileInfo info(path);
    // A set that is already gone counts as deleted. A dangling link does not count as gone and is
    // removed further down.
    if (!info.exists() && !info.isSymLink())
        return {};
    // One entry goes, never what a folder holds: a folder is removed only when it is empty.
    if (info.isDir() && !info.isSymLink()) {
        // rmdir removes only an empty folder, so the system itself keeps the rule, even when a
        // file is added at the last moment.
        if (!QDir().rmdir(path))
            return Failure{kFolderNotEmptyText};
        return {};
    }
    // A link to a folder also comes here, so the link goes and the folder it names stays.
    if (!QFile::remove(path))
        return Failure{QStringLiteral("The file could not be deleted.")};
    return {};
}

QString namesNotes(const QStringList& names) {
    return names.join(QStringLiteral("\n\n"));
}

InteractionHandOver interactionHandOver(DrugCountry country, const std::vector<Json>& records) {
    const SetKind& kind = setKind(country);
    InteractionHandOver out;
    for (const Json& record : records) {
        const QString activeText = drugValue(record, kind.activeKey).displayText();
        // The pair is added for each record before the filter. Records with the ingredients
        // "Ibuprofen", ".", "Ibuprofen" and "" give four pairs but a single active ingredient.
        // Repeats are compared exactly, so another letter case counts as another ingredient.
        out.tradeNameToActive.append({drugValue(record, kind.nameKey).displayText(), activeText});
        if (!activeText.isEmpty() && activeText != QLatin1String(".") &&
            !out.activeIngredients.contains(activeText))
            out.activeIngredients << activeText;
    }
    return out;
}

// Gives one line per record in set order, with repeats kept apart. The price stays as JSON so that
// priceSubtitle can show what the record holds even when it cannot be read as a number.
std::vector<PriceLine> priceLines(DrugCountry country, const std::vector<Json>& records) {
    const SetKind& kind = setKind(country);
    std::vector<PriceLine> lines;
    for (const Json& record : records) {
        lines.push_back(
            {drugValue(record, kind.nameKey).displayText(), drugValue(record, kind.priceKey).toJson(), 1});
    }
    return lines;
}

QString priceSubtitle(const PriceLine& line) {
    // A null price is turned into an empty text here, which selects the "none" wording below
    // rather than "unreadable".
    const QString shown = line.price.is_null() ? QString() : json::displayText(line.price);
    if (!readPrice(&line.price))
        return shown.isEmpty() ? QStringLiteral("Price: none (counts 0)")
                               : QStringLiteral("Price: %1 (unreadable, counts 0)").arg(shown);
    return QStringLiteral("Price: ") + shown;
}

// A price of 12.5 with quantity 2 and an unreadable one with quantity 3 give 25. The sum is not
// rounded here; totalText does that once, for display.
double priceTotal(const std::vector<PriceLine>& lines) {
    double total = 0;
    for (const PriceLine& line : lines)
        total += readPrice(&line.price).value_or(0.0) * line.quantity;
    return total;
}

QString totalText(double total) {
    return QStringLiteral("The total price is ") + formatFixed(total, 2);
}

} // namespace tolvanex::customsets
