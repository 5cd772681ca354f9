#pragma once

// Shared by the calculator page tests: opening a calculator from its selection page and typing into a
// field the way a user does.

#include "core/dose/selecteddrugstate.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "uitesthelpers.h"

#include <QLineEdit>
#include <QTest>

// Pushes the selection page of `from` on the window, chooses the record of `trade` and waits for the
// calculator to load it; null when any step fails.
inline tolvanex::SingleDrugCalculatorPage* openCalculator(TestWindow& w, tolvanex::dose::SelectionPage from,
                                                          const QString& trade) {
    using namespace tolvanex;
    auto* selection = DrugSelectionPage::create(from);
    w.nav->push(selection);
    if (!QTest::qWaitFor([&] { return selection->loaded(); }))
        return nullptr;
    const Json* record = dose::recordByTradeName(selection->nameList(), trade);
    if (!record)
        return nullptr;
    selection->choose(*record);
    auto* page = qobject_cast<SingleDrugCalculatorPage*>(w.nav->top());
    if (!page || !QTest::qWaitFor([&] { return page->session().loaded(); }))
        return nullptr;
    return page;
}

// Replaces the field's text by typing it.
inline void typeInto(QLineEdit* field, const QString& text) {
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, text);
}
