#pragma once

#include <QString>
#include <functional>

class QObject;

namespace tolvanex {

// settings.json in the documents folder: one JSON object whose "theme" names the theme asset chosen in
// the theme picker. Other keys are kept as they are.
class SettingsFile {
public:
    SettingsFile() = delete;

    static QString path();

    // The stored theme asset path; empty when there is none to use: no file, a file that cannot be read
    // or is not a JSON object, or a "theme" that is absent, null or not a text.
    static QString themeChoice();

    enum class StoreResult {
        Written,     // "theme" now names the file
        Unchanged,   // it already did; nothing was written
        Unreadable,  // the file exists but is not a readable JSON object; it was left untouched
        WriteFailed, // the write failed; the old file is as it was
    };
    // Sets "theme" to themeFile, keeping every other key. error gets a reason for the two failures.
    static StoreResult storeTheme(const QString& themeFile, QString* error = nullptr);
    // The same queued on the file's writer: the calling thread reads and writes nothing, and done gets
    // the write's own answer (with the reason of a failure) on context's thread, dropped when context
    // is gone.
    static void queueTheme(const QString& themeFile, QObject* context,
                           std::function<void(StoreResult, const QString& error)> done);
};

} // namespace tolvanex
