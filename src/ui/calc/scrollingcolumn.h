#pragma once

// The body the calculator pages are built on: a frameless scroll area that sizes its content to its
// width, holding one column with the page's margins.

#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvanex {

struct ScrollingColumn {
    QScrollArea* scroll = nullptr;
    QVBoxLayout* column = nullptr; // the content's layout
};

// parent: where the area is put, so that it is built, and styled, in place.
ScrollingColumn makeScrollingColumn(int spacing, QWidget* parent = nullptr);

} // namespace tolvanex
