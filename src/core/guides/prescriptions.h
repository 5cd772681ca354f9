#pragma once

// The two downloaded prescription files (Egypt: <documents>/prescriptions/prescriptions.json, Saudi
// Arabia: <documents>/ksaprescriptions/presc_saudi.json): where they live and are fetched from, their
// format and reading them.
//
// A prescription file is an encrypted data file whose JSON document is one object: each member is a
// condition, its key the name and its value the prescription text (lines separated by line feeds). The
// member order is the order in which the names are offered. Any value that is not a text fails the
// whole file.

#include "core/base/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace tolvanex {

enum class PrescriptionCountry { Egypt, Saudi };

// What differs between the two files.
struct PrescriptionFileInfo {
    QString folder;         // "prescriptions" / "ksaprescriptions", inside the documents folder
    QString fileName;       // "prescriptions.json" / "presc_saudi.json"
    QString remotePath;     // the file in the data repository
    QString favouritesFile; // the family's favourites, inside <documents>/favorites
};
const PrescriptionFileInfo& prescriptionFileInfo(PrescriptionCountry country);

// <documents>/<folder> and <documents>/<folder>/<file name>.
QString prescriptionsFolder(PrescriptionCountry country);
QString prescriptionsFilePath(PrescriptionCountry country);

// The conditions of one file, in file order. Immutable once parsed; pages share it.
class Prescriptions {
public:
    Prescriptions() = default;

    const QStringList& names() const { return _names; }
    qsizetype size() const { return _names.size(); }
    bool isEmpty() const { return _names.isEmpty(); }
    bool contains(const QString& name) const { return _texts.contains(name); }
    // The prescription text of name; empty when the file has no such condition.
    QString text(const QString& name) const { return _texts.value(name); }

    // From a decrypted JSON text. Throws JsonError when it is not an object of texts.
    static Prescriptions fromJson(const QByteArray& plainJson);
    // From the whole text of an encrypted file. Throws DecryptError or JsonError.
    static Prescriptions fromFileText(QByteArrayView fileText);

private:
    QStringList _names;
    QHash<QString, QString> _texts;
};
using PrescriptionsPtr = std::shared_ptr<const Prescriptions>;

// The manager's check of a downloaded body before it replaces the stored file: fails with the reason
// when the bytes are not a prescription file (not our encryption, not JSON, not an object of texts).
Status checkPrescriptionsFile(QByteArrayView bytes);

// Shown when the file is not there (snack bar and, after "Exception: ", the error dialog).
inline const QString kPrescriptionsFileNotFoundText =
    QStringLiteral("Prescriptions file not found. Please download it from the manager.");
inline constexpr int kPrescriptionsFileNotFoundMs = 3000;

struct PrescriptionsLoad {
    enum class Status {
        Loaded,
        Missing, // no file at the path
        Failed,  // unreadable, not our encryption, not JSON, not an object of texts
    };
    Status status = Status::Failed;
    PrescriptionsPtr prescriptions; // never null: empty unless Loaded
    QString error; // the error's text as the error dialog shows it after "Error loading data: "

    bool ok() const { return status == Status::Loaded; }
    // The error dialog's content: "Error loading data: " followed by the error.
    QString dialogText() const;
};

// Reads, decrypts and parses the country's stored file. Never throws.
PrescriptionsLoad loadPrescriptionsFile(PrescriptionCountry country);
// The same for a file at path (the manager's check and tests).
PrescriptionsLoad loadPrescriptionsFileAt(const QString& path);

} // namespace tolvanex
