#pragma once
// A list of drug records of one data set (alternatives, similar drugs, or the records that share a
// field value), one card each with the trade name and a price badge. Sorts by name or price, ascending,
// in place; a tap opens the record's details page, a long press copies its name.

#include "core/drugs/drugsearch.h"
#include "ui/kit/colours.h"
#include "ui/kit/page.h"
#include "ui/kit/sizes.h"

#include <QColor>

class QListView;
class QTimer;

namespace tolvanex {

class DrugListModel;
class Services;

class DrugListPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugListPage)
public:
    // list.records are indexes into dataSet->records; the page keeps and reorders its own list.
    DrugListPage(Services& services, DrugDataSetPtr dataSet, DrugList list, QWidget* parent = nullptr);
    ~DrugListPage() override;

    const DrugDataSetPtr& dataSet() const { return _drugs; }
    const std::vector<int>& records() const;
    QListView* listView() const { return _view; }

    void sortByName();
    void sortByPrice();
    // What a tap and a long press on the card in row do.
    void openRecord(int row);
    void copyName(int row);

    static inline const QColor kBadgeGreen = Named::priceBadge;
    static constexpr int kCardRadius = Radius::box;
    static constexpr int kBadgeRadius = Radius::ring;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Services& _services;
    DrugDataSetPtr _drugs;
    DrugListModel* _model;
    QListView* _view;
    QTimer* _hold;     // a press held this long is a long press
    int _pressed = -1; // the row under a press that is still down
    bool _held = false;
};

} // namespace tolvanex
