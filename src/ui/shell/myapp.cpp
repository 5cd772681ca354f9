#include "ui/shell/myapp.h"

#include "core/config/services.h"
#include "core/crypto/aes256ctr.h"
#include "core/shell/settingsfile.h"
#include "ui/kit/embeddedviews.h"
#include "ui/kit/navigator.h"
#include "ui/kit/style.h"
#include "ui/shell/drawercontent.h"
#include "ui/shell/mainpage.h"
#include "ui/shell/routes.h"

#include <QApplication>
#include <QLocale>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvanex {

MyApp::MyApp(const Theme& theme, Services& services, QWidget* parent)
    : QWidget(parent)
    , _theme(theme)
    , _services(services) {
    setObjectName(QStringLiteral("myApp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _navigator = new Navigator(this);
    _navigator->setObjectName(QStringLiteral("rootNavigator"));
    _navigator->setRoutes(boundRoutes(namedRoutes(), services));
    layout->addWidget(_navigator);
    // Built inside the navigator that shows it, so that it is styled once.
    _navigator->pushBuilt([this, &services] {
        _home = new MainPage(services.updater());
        _home->setDrawerContent([&services](QWidget* panel) { buildDrawerPanel(panel, services); });
        return _home;
    });
}

MyApp::~MyApp() = default;

Navigator* MyApp::navigator() const {
    (void)finishProgramFontLoad(); // a failure is the main page's to report
    return _navigator;
}

Theme MyApp::startupTheme() {
    const QString chosen = SettingsFile::themeChoice();
    // A stored choice that no longer works falls back to the default.
    if (!chosen.isEmpty()) {
        if (Result<Theme> theme = Theme::fromAsset(chosen))
            return std::move(theme).value();
    }
    return Theme::defaultTheme();
}

std::unique_ptr<MyApp> MyApp::start(Services& services) {
    // Off the UI thread while the window is built; the main page waits for it before its first text.
    startProgramFontLoad();
    // The cipher library's set-up too, which the first data file a page loads would otherwise pay.
    crypto::startCipherSetUp();
    // How the web views' scenes are drawn into the window, decided in a turn of its own (asking OpenGL
    // takes a few milliseconds), before any input can open a page that makes one.
    QTimer::singleShot(0, qApp, chooseEmbeddedViewRendering);
    // A line edit's clear button takes its icon from the desktop's icon theme, whose index files are
    // read on the first look-up (some 10 ms under X): paid in a turn of its own once the window's first
    // frames are out, not in the turn that builds the first page with a clearable search field. The
    // icons looked up stay cached.
    QTimer::singleShot(iconThemeWarmUpMs, qApp,
                       [] { (void)QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton); });
    // The program font's engines at the pages' sizes and weights, a size per turn, after that.
    warmUpProgramFontEngines(fontEngineWarmUpMs);
    QApplication::setApplicationName(title);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Theme theme = startupTheme();
    Theme::setCurrent(theme);

    auto app = std::make_unique<MyApp>(theme, services);
    app->setWindowTitle(title);
    app->setMinimumSize(minimumWindowSize);
    // move() places the frame, resize() sizes the content inside it.
    app->move(firstFramePosition);
    app->resize(firstFrameSize);
    return app;
}

} // namespace tolvanex
