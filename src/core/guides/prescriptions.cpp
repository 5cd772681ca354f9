/*
 * Finds, checks and loads the prescriptions file of a country. The country selects a set of file
 * names, from which the path in the documents folder is built; the file is then decrypted and
 * parsed into names in file order and a hash of texts. Checking a file goes through the same
 * decryption and shape rules but keeps only a count. Parsing reports errors by exception, and the
 * check and load functions turn decryption and JSON errors into messages.
 */
#include "core/guides/prescriptions.h"

#include "core/crypto/encrypteddatafile.h"
#include "core/guides/guideassets.h"
#include "core/json/jsonelements.h"
#include "core/json/jsonutil.h"
#include "core/storage/paths.h"

#include <QFile>
#include <QFileInfo>

namespace tolvanex {

const PrescriptionFileInfo& prescriptionFileInfo(PrescriptionCountry country) {
    // Both records are static, so the returned reference stays valid for the whole run.
    static const PrescriptionFileInfo egypt{
        QStringLiteral("prescriptions"), QStringLiteral("prescriptions.json"),
        QStringLiteral("prescriptions.json"), QStringLiteral("prescriptions.json")};
    static const PrescriptionFileInfo saudi{
        QStringLiteral("ksaprescriptions"), QStringLiteral("presc_saudi.json"),
        QStringLiteral("presc_saudi.json"), QStringLiteral("prescriptionsKSA.json")};
    return country == PrescriptionCountry::Saudi ? saudi : egypt;
}

QString prescriptionsFolder(PrescriptionCountry country) {
    return Paths::inDocuments(prescriptionFileInfo(country).folder);
}

QString prescriptionsFilePath(PrescriptionCountry country) {
    return prescriptionsFolder(country) + QLatin1Char('/') + prescriptionFileInfo(country).fileName;
}

Prescriptions Prescriptions::fromJson(const QByteArray& plainJson) {
    const Json doc = json::parse(plainJson);
    // Comes before the loop because it.key() works on objects only; an array would otherwise fail
    // there with a less helpful error.
    json::requireObject(doc, "The prescriptions file");
    Prescriptions out;
    out._names.reserve(static_cast<qsizetype>(doc.size()));
    out._texts.reserve(static_cast<qsizetype>(doc.size()));
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string())
            throw JsonError("The prescription of \"" + it.key() + "\" must be a text, not " +
                            it.value().type_name());
        const QString name = json::toQString(it.key());
        // The list takes a repeated name once, at its first place, while the hash below keeps the
        // last text given for it.
        if (!out._texts.contains(name))
            out._names << name;
        out._texts.insert(name, json::toQString(it.value().get_ref<const std::string&>()));
    }
    return out;
}

Prescriptions Prescriptions::fromFileText(QByteArrayView fileText) {
    return fromJson(_decryptJsonBytes(fileText));
}

Status checkPrescriptionsFile(QByteArrayView bytes) {
    try {
        // The shape the page reads, one prescription at a time, and at least one of them.
        const QByteArray plain = _decryptJsonBytes(bytes);
        // Counts only entries that passed the text test, as a throw ends the walk at the first bad
        // one.
        qsizetype count = 0;
        json::forEachElement(std::string_view(plain.constData(), static_cast<size_t>(plain.size())),
                             json::Container::Object, "The prescriptions file",
                             [&](const std::string* name, const Json& text) {
                                 if (!text.is_string())
                                     throw JsonError("The prescription of \"" + *name +
                                                     "\" must be a text, not " + text.type_name());
                                 ++count;
                             });
        // An empty object "{}" is well-formed, so the walk accepts it and this test has to refuse
        // it. loadPrescriptionsFileAt() has no such test and loads it as a set without names.
        if (count == 0)
            return Failure{QStringLiteral("The prescriptions file holds no prescriptions")};
        return {};
    } catch (const DecryptError& e) {
        // Just these two exception types become a Failure; others, such as running out of memory,
        // pass on to the caller.
        return Failure{e.message()};
    } catch (const JsonError& e) {
        return Failure{e.message()};
    }
}

QString PrescriptionsLoad::dialogText() const {
    return QStringLiteral("Error loading data: ") + error;
}

PrescriptionsLoad loadPrescriptionsFile(PrescriptionCountry country) {
    return loadPrescriptionsFileAt(prescriptionsFilePath(country));
}

PrescriptionsLoad loadPrescriptionsFileAt(const QString& path) {
    PrescriptionsLoad load;
    // An empty set goes in first, so callers can use prescriptions without a null test on each
    // failure path below.
    load.prescriptions = std::make_shared<const Prescriptions>();
    // Absence is tested separately from opening, so that it gets its own status and message; a
    // file that exists but cannot be opened leaves status at its initial value.
    if (!QFileInfo::exists(path)) {
        load.status = PrescriptionsLoad::Status::Missing;
        load.error = exceptionText(kPrescriptionsFileNotFoundText);
        return load;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Passing both values in one arg call keeps a "%2" within the path from being replaced by
        // the error text.
        load.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return load;
    }
    try {
        // If decryption or parsing throws, this assignment never happens and the empty set stays.
        // Loaded is set afterwards, so that status goes with a fully parsed file.
        load.prescriptions =
            std::make_shared<const Prescriptions>(Prescriptions::fromFileText(file.readAll()));
        load.status = PrescriptionsLoad::Status::Loaded;
    } catch (const DecryptError& e) {
        load.error = e.message();
    } catch (const JsonError& e) {
        load.error = e.message();
    }
    return load;
}

} // namespace tolvanex
