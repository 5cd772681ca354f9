#pragma once

#include <QString>

namespace tolvanex {

class MyApp;

// Writes the exam pages' screenshots with the given name prefix; false when one could not be written.
bool shootExamPages(MyApp* app, const QString& folder, const QString& prefix);

} // namespace tolvanex
