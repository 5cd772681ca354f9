#pragma once

// The guides the page table builds (ui/workspaces/pageregistry.cpp): each call builds a new page that takes
// what it uses from the services, which outlive it. No page class is named here.

namespace tolvanex {

class Page;
class Services;

Page* prescriptionsPage(Services& services);         // the choice of country for the prescriptions
Page* egyptianPrescriptionsPage(Services& services); // Egypt's prescriptions
Page* saudiPrescriptionsPage(Services& services);    // Saudi Arabia's prescriptions
Page* labPage(Services& services);                   // the lab references
Page* conditionsPage(Services& services);            // the conditions and their treatments

} // namespace tolvanex
