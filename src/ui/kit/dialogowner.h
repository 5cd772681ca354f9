#pragma once

// Which page a dialog belongs to, for the toolkit's pages and dialogs: a dialog belongs to the page
// around the widget it was opened for (or, opened from inside another dialog, to that dialog's page), and
// goes when that page goes: at once, with no result callback and no finished().

namespace tolvanex {

class ModalOverlay;
class Page;

// Null for a dialog opened outside every page (the window's own).
Page* dialogOwnerPage(const ModalOverlay* dialog);
// Called by the page as it goes: closes its dialogs quietly.
void closeDialogsOf(const Page* page);

} // namespace tolvanex
