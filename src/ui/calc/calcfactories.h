#pragma once

// The dose calculator's pages the page table builds (ui/workspaces/pageregistry.cpp): each call builds a new
// page that takes what it uses from the services, which outlive it. No page class is named here.

namespace tolvanex {

class Page;
class Services;

Page* pediatricCalculatorPage(Services& services); // the calculator's menu of dosage forms
Page* syrupsPage(Services& services);              // the syrups: all of them or by category
Page* multiDrugCalculatorPage(Services& services); // the Multi Drug Calculator

} // namespace tolvanex
