#include "core/drugs/drugrecordsbuilder.h"

#include <cstring>
#include <new>

namespace tolvanex {

namespace {

// A set read from at least this much text builds its tables in pages of their own (see LargeBuffer).
constexpr size_t kRecordsOwnPagesFrom = size_t(256) << 10;

} // namespace

DrugRecordsBuilder::DrugRecordsBuilder(size_t textBytes)
    : _ownPages(textBytes >= kRecordsOwnPagesFrom)
    // The tables of a large text start in one arena, room that costs nothing until it is written:
    // about one record and one value per 100 bytes of text, one slot per 20, value texts of an
    // eighth of it.
    , _arena(_ownPages ? LargeArena(textBytes + textBytes / 8) : LargeArena())
    , _starts(_ownPages)
    , _slots(_ownPages)
    , _values(_ownPages ? std::make_shared<ValueTable>(_arena, textBytes / 128, textBytes / 8)
                        : std::make_shared<ValueTable>()) {
    if (_ownPages) {
        _starts.reserveIn(_arena, textBytes / 64 + 1);
        _slots.reserveIn(_arena, textBytes / 16);
    }
    _starts.push_back(0);
}

DrugRecords DrugRecordsBuilder::finish() {
    DrugRecords out;
    // Slots and the value table first: they need eight-byte alignment, the starts four.
    const size_t slotBytes = _slots.size() * sizeof(DrugRecords::Slot);
    const size_t valueBytes = _values->frozenBytes();
    const size_t startBytes = _starts.size() * sizeof(uint32_t);
    const size_t total = slotBytes + valueBytes + startBytes;
    auto block = std::make_shared<LargeBuffer>(total);
    if (block->capacity() < total)
        throw std::bad_alloc();
    char* at = block->data();
    if (slotBytes)
        std::memcpy(at, _slots.data(), slotBytes);
    out._slots = reinterpret_cast<const DrugRecords::Slot*>(at);
    std::memcpy(at + slotBytes + valueBytes, _starts.data(), startBytes);
    out._starts = reinterpret_cast<const uint32_t*>(at + slotBytes + valueBytes);
    out._recordCount = _starts.size() - 1;
    out._slotCount = _slots.size();
    _starts = LargeTable<uint32_t>();
    _slots = LargeTable<DrugRecords::Slot>();
    _values->freezeInto(at + slotBytes, block);
    out._block = std::move(block);
    out._values = std::move(_values);
    out._keys = std::move(_keys);
    out._keyLookup = std::move(_keyLookup);
    return out;
}

void DrugRecordsBuilder::append(const DrugRecordsBuilder& part) {
    std::vector<uint32_t> keyOf(part._keys.size());
    for (size_t k = 0; k < part._keys.size(); ++k)
        keyOf[k] = _key(part._keys[k]);
    const ValueTable& values = *part._values;
    std::vector<ValueTable::ValueId> valueOf(values.size());
    valueOf[ValueTable::kAbsent] = ValueTable::kAbsent;
    for (ValueTable::ValueId v = 1; v < values.size(); ++v)
        valueOf[v] = _value(values.key(v));
    if (_slots.size() + part._slots.size() >= UINT32_MAX - 1) {
        _tooLarge = true;
        return;
    }
    _slots.reserve(_slots.size() + part._slots.size());
    for (const DrugRecords::Slot slot : part._slots)
        _slots.push_back({keyOf[slot.key], valueOf[slot.value]});
    const uint32_t base = _starts.back();
    _starts.reserve(_starts.size() + part._starts.size());
    for (size_t r = 1; r < part._starts.size(); ++r)
        _starts.push_back(base + part._starts[r]);
    _record += uint32_t(part._starts.size() - 1);
}

} // namespace tolvanex
