#pragma once

// The mind-map page the page table builds (ui/workspaces/pageregistry.cpp): each call builds a new page that
// takes what it uses from the services, which outlive it. No page class is named here.

namespace tolvanex {

class Page;
class Services;

Page* mindmapSearchPage(Services& services); // the search of the mind maps

} // namespace tolvanex
