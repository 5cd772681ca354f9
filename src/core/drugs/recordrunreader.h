#pragma once

// The fast reader of a data set's records: the list cut into runs, read run after run (by several
// threads for a large set) by the plain reader and simdjson's tape, straight into a DrugRecords set.

#include "core/drugs/drugrecords.h"

#include <optional>
#include <string_view>

namespace tolvanex {

// The set of a data set's JSON text, read as above; nothing when a run fails, and for a zero byte or a
// document that is not a list: the full parse then gives the verdict. `threads` as DrugRecords::parse.
std::optional<DrugRecords> readRecordsFast(std::string_view text, unsigned threads);

} // namespace tolvanex
