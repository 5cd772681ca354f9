#include "ui/kit/page.h"

namespace tolvanex {

Page::Page(QWidget* parent) : QWidget(parent) {}
Page::~Page() = default;

} // namespace tolvanex
