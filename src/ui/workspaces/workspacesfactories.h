#pragma once

// The two workspace modes the page table builds (ui/workspaces/pageregistry.cpp): each call builds a new page
// that takes what it uses from the services, which outlive it. No page class is named here.

namespace tolvanex {

class Page;
class Services;

Page* productiveModePage(Services& services); // productive mode: pages in tabs
Page* floatingModePage(Services& services);   // floating mode: pages in windows

} // namespace tolvanex
