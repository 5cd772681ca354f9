#pragma once

#include <QWidget>

namespace tolvanex {

// A screen of the application: a widget with an optional app bar above its body.
class Page : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Page)
public:
    explicit Page(QWidget* parent = nullptr);
    ~Page() override;
};

} // namespace tolvanex
