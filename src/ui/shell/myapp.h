#pragma once

#include "ui/kit/sizes.h"
#include "ui/kit/theme.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace tolvanex {

class MainPage;
class Navigator;
class Services;

// The application's window: the root navigator with the named routes and, at its bottom for the whole
// run, the main page. The theme is decided once at start-up and never changes while the program runs.
class MyApp : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyApp)
public:
    static inline const QString title = QStringLiteral("Tolvanex");
    static constexpr QSize minimumWindowSize = WindowSize::minimum;
    // The first frame: its top-left corner on the screen and the size of the window's content.
    static constexpr QPoint firstFramePosition = QPoint(100, 10);
    static constexpr QSize firstFrameSize = WindowSize::first;
    // When, after start, the desktop's icon theme is first read (the window's first frames out by then).
    static constexpr int iconThemeWarmUpMs = 500;
    // When the program font's engines are made, a size per turn (the font load has long finished).
    static constexpr int fontEngineWarmUpMs = 600;
    static inline const QString defaultTheme = QStringLiteral("assets/theme.json");

    // The window with its routes and home page; does not show it. services must outlive the window.
    MyApp(const Theme& theme, Services& services, QWidget* parent = nullptr);
    ~MyApp() override;

    // The window as start-up builds it: the application-wide settings, the theme chosen in settings.json and
    // the window with its title, minimum size and first frame. The caller shows the window. The program font
    // is still being registered on a worker as this returns (startProgramFontLoad); the main page
    // finishes that before it builds its content.
    static std::unique_ptr<MyApp> start(Services& services);

    // Start-up as main runs it, in turns, none of which holds the UI thread for as long as the whole: the
    // accessibility bridge's connection to the session bus and the settings and theme in the first, then
    // the wait for the program font's registration (begun as early as the application exists,
    // startProgramFontLoad) with the UI thread free, then the window's build in a turn of its own; the
    // window is given to `built`, which shows it, on the turn after.
    static void startInTurns(Services& services, std::function<void(std::unique_ptr<MyApp>)> built);

    // The theme settings.json names. Anything that cannot be used (no file, a file that is not a JSON
    // object, a "theme" that is not a text, names no asset or one that does not decode) gives the
    // default theme; start-up never fails on it.
    static Theme startupTheme();

    const Theme& theme() const { return _theme; }
    Services& services() const { return _services; }
    // A page pushed here may draw text at once: the program font's load is finished first.
    Navigator* navigator() const;
    MainPage* homePage() const { return _home; }

private:
    Theme _theme;
    Services& _services;
    Navigator* _navigator = nullptr;
    MainPage* _home = nullptr;
};

} // namespace tolvanex
