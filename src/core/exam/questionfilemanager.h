#pragma once

// The question bank's manager (the page DidaRadiduz): downloads questions.json from the data repository
// into <documents>/duva, and deletes it.
//
// The body streams into "questions.json.part" beside the bank. Only an answer with status 200 whose
// whole body decrypts and parses as a question bank replaces the stored bank; a failed, refused, 404
// or damaged download leaves the previous bank as it was and is reported as a failure. Download fetches
// the bank again while one is stored.

#include "core/common/singlefilemanager.h"

class QNetworkAccessManager;

namespace tolvanex {

class QuestionFileManager : public SingleFileManager {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionFileManager)
public:
    // network: not owned; it must outlive a download that goes on after the manager is gone. Null: each
    // download has a network manager of its own.
    explicit QuestionFileManager(QNetworkAccessManager& network, QObject* parent = nullptr);

    DataFileManagerTexts texts() const override;

protected:
    StoredFile _file() const override;
    qint64 _maxBytes() const override;
    QString _deleteFailedText(const QFile& file) const override;
    QString _failureSnack(const QString& reason) const override { return QStringLiteral("Error: ") + reason; }
};

} // namespace tolvanex
