#pragma once

// The interaction checker the page table builds (ui/workspaces/pageregistry.cpp): each call builds a new page
// that takes what it uses from the services, which outlive it. No page class is named here.

namespace tolvanex {

class Page;
class Services;

Page* interactionCheckerPage(Services& services); // the interaction checker, empty

} // namespace tolvanex
