#include "ui/calc/numberfieldline.h"

#include "ui/kit/style.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <memory>

namespace tolvanex {

QLabel* makeRefusalLine(const QLineEdit* field) {
    auto* line = new QLabel;
    line->setObjectName(field->objectName() + QStringLiteral("Refusal"));
    setVariant(line, Variant::errorBox);
    line->setWordWrap(true);
    line->hide();
    return line;
}

QLabel* refusalLineOf(const QLineEdit* field) {
    QWidget* holder = field->parentWidget();
    return holder ? holder->findChild<QLabel*>(field->objectName() + QStringLiteral("Refusal"),
                                               Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void bindNumberField(QLineEdit* field, QLabel* line,
                     std::function<dose::NumberField::Edit(const QString&)> edit,
                     std::function<void(const dose::NumberField::Edit&)> after) {
    // Every change of the text, typed, pasted, undone or set by the program, passes the field's rule;
    // the text put back after a refusal is no edit of its own.
    auto restoring = std::make_shared<bool>(false);
    const auto changed = [field, line, restoring, edit = std::move(edit),
                          after = std::move(after)](const QString& text) {
        if (*restoring)
            return;
        const dose::NumberField::Edit outcome = edit(text);
        if (outcome.text != text) {
            // The cursor stays where it stood before the refused keys or paste.
            const int cursor = field->cursorPosition() - int(text.size() - outcome.text.size());
            *restoring = true;
            field->setText(outcome.text);
            *restoring = false;
            field->setCursorPosition(std::clamp(cursor, 0, int(outcome.text.size())));
        }
        line->setText(outcome.refusal);
        line->setVisible(!outcome.taken());
        if (after)
            after(outcome);
    };
    QObject::connect(field, &QLineEdit::textChanged, field, changed);
}

void showNumberField(QLineEdit* field, QLabel* line, const QString& text) {
    if (field->text() != text)
        field->setText(text);
    line->clear();
    line->hide();
}

} // namespace tolvanex
