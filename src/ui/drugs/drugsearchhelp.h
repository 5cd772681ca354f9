#pragma once

// The help texts of the Egyptian and the Saudi drug searches.

#include "ui/common/searchhelpdialog.h"

namespace tolvanex {

SearchHelpContent egyptDrugSearchHelp();
SearchHelpContent saudiDrugSearchHelp();

} // namespace tolvanex
