#pragma once

// The search help dialog every search page opens from its help icon: a blue help icon and the title,
// then a scrolling column of sections (a bold heading over its text, a divider between sections) and a
// centred button that closes it. Each page gives its texts as a SearchHelpContent.

#include "ui/kit/alertdialog.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvanex {

struct SearchHelpSection {
    QString heading;
    QStringList lines; // shown joined by line breaks, none after the last
    QString body() const { return lines.join(QLatin1Char('\n')); }
};

struct SearchHelpContent {
    QString title = QStringLiteral("Search Help");
    QList<SearchHelpSection> sections;
    QString buttonText = QStringLiteral("Understood"); // or "Got It"
    int buttonFontSize = 0;                            // pixels; 0 keeps the button's default size
};

class SearchHelpDialog : public AlertDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchHelpDialog)
public:
    SearchHelpDialog(QWidget* anyWidgetInWindow, const SearchHelpContent& content);
    ~SearchHelpDialog() override;

    // Builds and opens the dialog; it lives until it closes.
    static SearchHelpDialog* showHelp(QWidget* anyWidgetInWindow, const SearchHelpContent& content);

private:
    QWidget* _buildContent(const SearchHelpContent& content);
};

} // namespace tolvanex
