#pragma once

// The drug pages the page table builds (ui/workspaces/pageregistry.cpp): each call builds a new page that
// takes what it uses from the services, which outlive it. No page class is named here.

namespace tolvanex {

class Page;
class Services;

Page* drugCategoriesPage(Services& services);     // the drug categories menu
Page* drugSearchPage(Services& services);         // the choice of country for a drug search
Page* egyptianDrugSearchPage(Services& services); // the search of the Egyptian drug data set
Page* saudiDrugSearchPage(Services& services);    // the search of the Saudi drug data set

} // namespace tolvanex
