#pragma once

#include <QString>
#include <functional>

namespace tolvanex {

class MyApp;

// Saves the window under a name; lets the window settle until a test holds (or briefly, without one).
using Shoot = std::function<bool(const QString& name)>;
using Settle = std::function<void(const std::function<bool()>& ready)>;

// Writes the exam pages' screenshots; false when one could not be written.
bool shootExamPages(MyApp* app, const Shoot& shoot, const Settle& settle);

} // namespace tolvanex
