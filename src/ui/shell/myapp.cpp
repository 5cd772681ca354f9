#include "ui/shell/myapp.h"

#include "core/config/services.h"
#include "core/crypto/aes256ctr.h"
#include "core/shell/settingsfile.h"
#include "core/storage/statefile.h"
#include "ui/kit/embeddedviews.h"
#include "ui/kit/navigator.h"
#include "ui/kit/programfontload.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/shell/drawercontent.h"
#include "ui/shell/mainpage.h"
#include "ui/shell/routes.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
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

namespace {

// How long a failed save of the user's state is shown.
constexpr int kStateSaveFailedMs = 4000;

// What start-up sets before the window is built: the application-wide settings, the theme, and the
// turns that follow the window's first frames.
void prepareWindowStart() {
    // How the web views' scenes are drawn into the window, decided in a turn of its own (asking OpenGL
    // takes a few milliseconds), before any input can open a page that makes one.
    QTimer::singleShot(0, qApp, chooseEmbeddedViewRendering);
    // A line edit's clear button takes its icon from the desktop's icon theme, whose index files are
    // read on the first look-up (some 10 ms under X): paid in a turn of its own once the window's first
    // frames are out, not in the turn that builds the first page with a clearable search field. The
    // icons looked up stay cached.
    QTimer::singleShot(MyApp::iconThemeWarmUpMs, qApp,
                       [] { (void)QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton); });
    // The program font's engines at the pages' sizes and weights, a size per turn, after that.
    warmUpProgramFontEngines(MyApp::fontEngineWarmUpMs);
    QApplication::setApplicationName(MyApp::title);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Theme::setCurrent(MyApp::startupTheme());
}

// The window in the current theme, sized for its first frame.
std::unique_ptr<MyApp> buildStartWindow(Services& services) {
    auto app = std::make_unique<MyApp>(Theme::current(), services);
    app->setWindowTitle(MyApp::title);
    app->setMinimumSize(MyApp::minimumWindowSize);
    // move() places the frame, resize() sizes the content inside it.
    app->move(MyApp::firstFramePosition);
    app->resize(MyApp::firstFrameSize);
    // A change of the user's state that had to wait for another writer and then failed is told in the
    // window, never dropped without a word.
    QPointer<MyApp> window(app.get());
    statefile::setFailureReporter([window](const QString& path, const QString& error) {
        if (window)
            SnackBar::showMessage(
                window, QStringLiteral("%1 could not be saved: %2").arg(QFileInfo(path).fileName(), error),
                kStateSaveFailedMs);
    });
    return app;
}

} // namespace

std::unique_ptr<MyApp> MyApp::start(Services& services) {
    // Off the UI thread while the window is built; the main page waits for it before its first text.
    startProgramFontLoad();
    // The cipher library's set-up too, which the first data file a page loads would otherwise pay.
    crypto::startCipherSetUp();
    prepareWindowStart();
    return buildStartWindow(services);
}

void MyApp::startInTurns(Services& services, std::function<void(std::unique_ptr<MyApp>)> built) {
    startProgramFontLoad();
    crypto::startCipherSetUp(); // on the workers while the fonts are registered
    QTimer::singleShot(0, qApp, [&services, built = std::move(built)]() mutable {
        // Asking sets up the platform's accessibility bridge, which connects to the session bus; the
        // window's first widget change would otherwise pay that in the turn that builds it.
        (void)QAccessible::isActive();
        prepareWindowStart();
        afterProgramFontLoad(qApp, [&services, built = std::move(built)] {
            MyApp* window = buildStartWindow(services).release();
            // Given on the turn after its build: showing it makes the native window.
            QTimer::singleShot(0, qApp, [window, built] { built(std::unique_ptr<MyApp>(window)); });
        });
    });
}

} // namespace tolvanex
