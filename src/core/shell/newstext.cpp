#include "core/shell/newstext.h"

#include <algorithm>

namespace tolvanex {

QString typedNewsText(const QString& text, int ticks) {
    return text.left(std::clamp(ticks, 0, int(text.size())));
}

} // namespace tolvanex
