#pragma once

// The dictionary menu: two frosted tiles that open the word-parts and the abbreviations dictionary on
// the navigator that holds the menu.

#include "ui/kit/page.h"

namespace tolvanex {

class dictselect : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dictselect)
public:
    explicit dictselect(QWidget* parent = nullptr);
    ~dictselect() override;
};

} // namespace tolvanex
