#pragma once

// The plain reader of a data set's records.
//
// Almost every record of a data set is flat and plain: texts without escapes, numbers, true, false and
// null, no list or object inside. Such records are read straight from the text, with no parser in
// between; the first item of a run that is anything else, and every item after it in the run, is left
// to the parser (recordrunreader.h). What this reader takes is JSON beyond doubt, with the values the parser
// gives: it never decides a verdict.

#include "core/drugs/drugrecordsbuilder.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

// A record's member as it was read, before it is added.
struct PendingMember {
    std::string_view key;
    std::string_view value;
    uint64_t hash = 0;
    bool present = true;
    uint32_t keyId = DrugRecordsBuilder::kNoKey; // when the key was known as it was read
};

// A record's members, hashed and their places fetched as they were read (so that the fetches wait for
// memory together instead of one after the other), looked up and added: the bytes of the values they
// most likely equal are asked for first, all of them, so that those waits overlap too.
inline void addRecord(DrugRecordsBuilder& builder, const std::vector<PendingMember>& members) {
    for (const PendingMember& pending : members)
        if (pending.present)
            builder.prefetchLikelyValue(pending.hash);
    builder.beginRecord();
    for (const PendingMember& pending : members) {
        if (pending.keyId != DrugRecordsBuilder::kNoKey)
            builder.addUnder(pending.keyId, pending.value, !pending.present, pending.hash);
        else
            builder.add(pending.key, pending.value, !pending.present, pending.hash);
    }
    builder.endRecord();
}

// What readPlainRecords gives for a text that is no list for sure.
inline constexpr size_t kNoList = std::string_view::npos;

// Reads the plain records at the start of `run` (list items between commas) into the builder; gives the
// place of the first item it left to the parser, or run.size() when it took them all. `readable` is the
// end of the memory the run lies in. Gives kNoList for what is no list for sure (a record not followed
// by a comma or the end of the run).
// With `closed`, run is instead the rest of the text after the list's opening bracket: the reader stops
// at the bracket that closes the list, sets *closed and gives its place.
size_t readPlainRecords(std::string_view run, const char* readable, DrugRecordsBuilder& builder,
                        std::vector<PendingMember>& members, std::deque<std::string>& nonTextKeys,
                        bool* closed = nullptr);

} // namespace tolvanex
