/*
 * Photographs the home drawer, then the tabbed workspace and the floating-window workspace, in a
 * window enlarged for the purpose. Each workspace is pushed on the navigator, filled with pages
 * from the catalogue and put through its dialogs. The first is left by closing its tabs, the
 * second by popToFirst, after which the old window size returns. The order matters, because each
 * picture shows what the steps before it built up.
 */
#include "screenshots_workspaces.h"

#include "core/config/services.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/slideindrawer.h"
#include "ui/kit/speeddial.h"
#include "ui/shell/infolistview.h"
#include "ui/shell/mainpage.h"
#include "ui/shell/myapp.h"
#include "ui/workspaces/floatingmode.h"
#include "ui/workspaces/productivemode.h"

namespace tolvanex {

bool shootWorkspaces(MyApp* app, const Shoot& shoot, const Settle& settle) {
    bool ok = true;
    MainPage* home = app->homePage();
    home->drawer()->open();
    // A progress of 1.0 is the fully open drawer; an earlier picture would catch it sliding.
    settle([&] { return home->drawer()->progress() >= 1.0; });
    if (auto* info = home->drawerPanel()->findChild<InfoListView*>()) {
        const QString news = QStringLiteral("New this month: Saudi drug prices updated.");
        info->_animateText(news);
        // One settle may run out before the animated text is complete, so up to five are tried,
        // stopping as soon as the whole text is there.
        for (int i = 0; i < 5 && info->newsText() != news; ++i)
            settle([&] { return info->newsText() == news; });
    }
    ok &= shoot(QStringLiteral("drawer-news"));
    home->drawer()->close();
    settle([&] { return home->drawer()->progress() <= 0.0; });

    // Remembered so that the window can be given back in its old size at the end.
    const QSize before = app->size();
    app->resize(1000, 700);
    Services& s = app->services();

    auto* productive = new ProductiveMode(s);
    app->navigator()->push(productive);
    productive->_addPage(catalogueEntry(productiveCatalogue(), QStringLiteral("lab")));
    productive->_addPage(catalogueEntry(productiveCatalogue(), QStringLiteral("dictionary")));
    productive->_addPage(catalogueEntry(productiveCatalogue(), QStringLiteral("conditions")));
    productive->setCurrentIndex(1);
    // Puts the dial towards the bottom right of the 1000 x 700 window.
    productive->_dropDial(QPointF(900, 560));
    settle({});
    ok &= shoot(QStringLiteral("productive-four-tabs"));
    // The dial open: its actions' icons on their light and red buttons.
    productive->speedDial()->open();
    settle([&] { return productive->speedDial()->isOpen(); });
    // The dial already counts as open here; the extra settle lets its buttons finish drawing.
    settle({});
    ok &= shoot(QStringLiteral("productive-dial-open"));
    productive->speedDial()->close();
    settle({});
    // Opens something, saves it and dismisses every overlay over the app. Dismissing gives no
    // answer to a confirmation, so the workspace stays in place for the next picture.
    const auto dialogShot = [&](const std::function<void()>& open, const QString& name) {
        open();
        settle({});
        ok &= shoot(name);
        for (ModalOverlay* dialog : ModalOverlay::openDialogs(app))
            dialog->dismiss();
        settle({});
    };
    dialogShot([&] { productive->_showTabContextMenu(1); }, QStringLiteral("productive-tab-menu"));
    dialogShot([&] { productive->_showPageSelectionDialog(); }, QStringLiteral("productive-picker"));
    dialogShot([&] { productive->_showExitConfirmation(); }, QStringLiteral("productive-exit-dial"));
    // The page is used again below, so this pop must be held back by its exit question rather than
    // remove it.
    dialogShot([&] { app->navigator()->pop(); }, QStringLiteral("productive-exit-back"));
    // With tabs W, X, Y and Z, the first call closes W, the second keeps only X, and the third
    // closes X.
    productive->_closePageAtIndex(0);
    productive->_closeOtherPages(0);
    productive->_closePageAtIndex(0); // the last tab leaves the mode
    settle({});

    auto* floating = new floating_mode(s);
    app->navigator()->push(floating);
    // The calculator menu in the narrowest window: its tiles' labels take two lines rather than being cut.
    floating->_addFloatingWindow(PageCatalogue::factory(QStringLiteral("pediatricCalculator"), s),
                                 QStringLiteral("Ped. Calc."));
    floating->_addFloatingWindow(PageCatalogue::factory(QStringLiteral("dictionary"), s),
                                 QStringLiteral("Dictionary"));
    floating->_addFloatingWindow(PageCatalogue::factory(QStringLiteral("conditions"), s),
                                 QStringLiteral("Conditions"));
    // The indexes follow the order of adding: 1 is the dictionary and 2 the conditions page.
    // Window 0 stays where it was placed.
    const auto& windows = floating->windows();
    windows.at(1).window->moveBy(180, 60);
    // Resize mode is switched on around the resize and off again, and the lock comes last, once
    // the window has its final place and size.
    windows.at(1).window->toggleResizeMode();
    windows.at(1).window->resizeBy(Corner::BottomRight, 160, 60);
    windows.at(1).window->toggleResizeMode();
    windows.at(1).window->toggleLock();
    windows.at(2).window->moveBy(420, 120);
    // This window is left in resize mode, so the picture shows that state beside the locked one.
    // It grows by 220 in width only.
    windows.at(2).window->toggleResizeMode();
    windows.at(2).window->resizeBy(Corner::BottomRight, 220, 0);
    settle({});
    ok &= shoot(QStringLiteral("floating-three-windows"));
    dialogShot([&] { floating->_showActiveWindowsDialog(); }, QStringLiteral("floating-active-windows"));
    dialogShot([&] { floating->_showPageSelectionDialog(); }, QStringLiteral("floating-picker"));
    // As with the tabs, going back brings up a question, and dismissing it leaves the workspace
    // open until popToFirst.
    dialogShot([&] { app->navigator()->pop(); }, QStringLiteral("floating-exit"));
    app->navigator()->popToFirst();
    app->resize(before);
    settle({});
    return ok;
}

} // namespace tolvanex
