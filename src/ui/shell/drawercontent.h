#pragma once

class QWidget;

namespace tolvanex {

class Services;

// Fills the main page's drawer panel: the community row, the framed entry list with the news box, and
// the contact block. A tap on the contact row opens the mail program, or says over context that
// nothing could.
void buildDrawerPanel(QWidget* panel, Services& services);
void launchContactEmail(QWidget* context, Services& services);

} // namespace tolvanex
