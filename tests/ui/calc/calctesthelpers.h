#pragma once

// Shared by the calculator page tests: opening a calculator from its selection page and typing into a
// field the way a user does.

#include "core/dose/alldrugs.h"
#include "core/dose/calculatorfiles.h"
#include "core/dose/selecteddrugstate.h"
#include "core/dose/selectionpages.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/kit/page.h"
#include "uitesthelpers.h"

#include <QHBoxLayout>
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

// A drug of a list's calculator file, as the Multi Drug Calculator hands it to the all-drugs page: the
// first, or the first whose "is_vial" is `isVial`.
inline tolvanex::dose::MultiDrug drugOf(const char* list, std::optional<double> conc,
                                        const char* isVial = nullptr) {
    using namespace tolvanex::dose;
    const QString path = calcNamesPath(list);
    const tolvanex::Json file = readEncryptedAsset(fixedCalculatorFile(*formOfNameList(path))).value();
    for (auto it = file.begin(); it != file.end(); ++it) {
        if (isVial && isVialOf(it.value()) != QLatin1String(isVial))
            continue;
        const QString name = QString::fromStdString(it.key());
        return {name, name, conc, path};
    }
    return {};
}

// Replaces the field's text by typing it.
inline void typeInto(QLineEdit* field, const QString& text) {
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, text);
}

// A page on the window holding a navigator of `width` pixels at its left, as a narrow floating window
// inside a wide main window: pages pushed on it have that width, not the window's.
inline tolvanex::Navigator* pushNarrowNavigator(TestWindow& w, int width) {
    using namespace tolvanex;
    auto* host = new Page;
    auto* area = new QWidget;
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* inner = new Navigator;
    inner->setFixedWidth(width);
    row->addWidget(inner);
    row->addStretch(1);
    host->setBody(area);
    w.nav->push(host);
    return inner;
}
