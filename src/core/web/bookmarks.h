#pragma once

// The browser's bookmarks: one JSON object in <documents>/bookmarks/websites.json, name to address, in
// the order they were added, written compactly and whole through the state-file writer.

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace tolvanex::bookmarks {

inline const QString kEmptyUrl = QStringLiteral("Cannot bookmark empty URL");
inline const QString kEmptyTab = QStringLiteral("Cannot bookmark empty tab");
inline const QString kAlreadySaved = QStringLiteral("This website is already in your bookmarks!");
inline const QString kSaved = QStringLiteral("Bookmark saved successfully!");
inline const QString kSaveErrorPrefix = QStringLiteral("Error saving bookmark: ");
inline constexpr int kMessageMs = 500;

// "<documents>/bookmarks/websites.json".
QString path();

// The bookmarks object. A missing file is created first as "{}" (with its folder). A file that cannot be
// read or decoded, or that holds no object, is a failure and is left as it is.
Result<Json> load();

enum class Saved { Ok, NameTaken, Failed };
struct SaveResult {
    Saved outcome = Saved::Failed;
    QString error; // when Failed
    // The snack-bar text for the outcome.
    QString message() const;
};
// Adds name -> address at the end. A name already used writes nothing. A file that exists but cannot be
// read or decoded is not replaced, so no readable bookmark is lost.
SaveResult add(const QString& name, const QString& address);

// Removes name and writes the rest back; fails (removing nothing) when the file cannot be read, decoded
// or written.
Status remove(const QString& name);

// The same two changes queued on the bookmarks' writer: the calling thread reads and writes nothing,
// the changes are made one at a time in the order queued, and done gets the write's own answer on
// context's thread (dropped when context is gone).
void queueAdd(const QString& name, const QString& address, QObject* context,
              std::function<void(const SaveResult&)> done);
void queueRemove(const QString& name, QObject* context, std::function<void(const Status&)> done);

// Step one of bookmarking the current tab: the address to save for the address bar's text, or the
// refusal to show.
struct Candidate {
    QString address; // empty when refused
    QString refusal; // kEmptyUrl or kEmptyTab, else empty
};
Candidate candidateFor(const QString& addressBarText, const QString& tabUrl);

// Whether some bookmark's value is exactly address.
bool containsAddress(const Json& bookmarks, const QString& address);
// The names in file order.
QStringList names(const Json& bookmarks);
// A bookmark's address; empty for a name that is missing or holds no text.
QString addressOf(const Json& bookmarks, const QString& name);
// The names whose lower-case form contains the lower-case text, in order; all for an empty text.
QStringList filter(const QStringList& names, const QString& text);

} // namespace tolvanex::bookmarks
