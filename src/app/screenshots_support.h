#pragma once

// What the screenshot writers share: the callbacks screenshots.cpp hands them, the waits between shots
// and the few steps several of them take.

#include <QByteArray>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace tolvanex {

class MyApp;
class Navigator;
class Services;
class SingleDrugCalculatorPage;

namespace dose {
enum class SelectionPage;
} // namespace dose

// Saves the window under a name; lets the window settle until a test holds (or briefly, without one).
using Shoot = std::function<bool(const QString& name)>;
using Settle = std::function<void(const std::function<bool()>& ready)>;

namespace screenshots {

// Saves a window under a name.
using SaveShot = std::function<bool(QWidget* window, const QString& name)>;

// Lets timers, animations and deferred layouts run until ready holds or ms have passed.
void settleUntil(const std::function<bool()>& ready, int ms = 3000);
// Lets the window run for ms.
void pause(int ms);

// The file's bytes; empty when it cannot be read.
QByteArray readAll(const QString& path);

// Sets a field's text the way typing does: textEdited follows.
void typeText(QLineEdit* field, const char* text);

// Pushes the selection page of `from` on nav, chooses the record of `trade` and lets the calculator
// load; null (the pages stay pushed) when no calculator opened.
SingleDrugCalculatorPage* openCalculator(Navigator* nav, dose::SelectionPage from, const char* trade,
                                         const Settle& settle);

} // namespace screenshots
} // namespace tolvanex
