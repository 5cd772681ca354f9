#pragma once

#include <QString>

class QWidget;

namespace tolvanex {

class Updater;

// Offers a downloaded installer over the page: install now or when the program closes. Does not wait
// for the answer. Nothing shows without an updater.
void showUpdateReadyDialog(QWidget* page, Updater* updater, const QString& fileName, const QString& version);

} // namespace tolvanex
