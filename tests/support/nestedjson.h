#pragma once

// JSON text nested exactly as deep as asked, for the tests of the nesting limit.

#include <string>

namespace tolvanex::testdata {

// levels lists and objects, alternately from an outermost list ("[{"k":[...]}]"); the innermost one
// holds a value, or nothing.
inline std::string nestedJson(int levels, bool valueAtBottom) {
    std::string opening, closing;
    for (int i = 0; i < levels - 1; ++i) {
        opening += i % 2 ? "{\"k\":" : "[";
        closing += i % 2 ? '}' : ']';
    }
    const bool innermostIsList = (levels - 1) % 2 == 0;
    opening += innermostIsList ? "[" : "{";
    if (valueAtBottom)
        opening += innermostIsList ? "1" : "\"k\":1";
    opening += innermostIsList ? "]" : "}";
    return opening + std::string(closing.rbegin(), closing.rend());
}

} // namespace tolvanex::testdata
