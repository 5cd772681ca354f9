#pragma once
// The details page of one drug record, for both countries: the record's fields with copy buttons, a
// favourite heart, the buttons that list its alternatives (and, for Egypt, its similar drugs), and the
// image search for its name, embedded below and as a page of its own. Search pages, drug lists and
// favourites open it through createDrugDetailsPage; the data set is shared with the caller, never copied.

#include "core/drugs/drugdataset.h"
#include "ui/kit/colours.h"
#include "ui/kit/page.h"

#include <QColor>
#include <QToolButton>

namespace tolvanex {

class FavouriteHeart;
class ImageSearchPage;
class Services;

// An icon button that puts its text on the clipboard and says "Copied".
class CopyButton : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyButton)
public:
    explicit CopyButton(const QString& text, QWidget* parent = nullptr);
    QString text() const { return _text; }

    static inline const QColor kAmber = Named::yellow700;

private:
    QString _text;
};

class DrugDetailsPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugDetailsPage)
public:
    // record is an index into dataSet->records.
    DrugDetailsPage(Services& services, DrugDataSetPtr dataSet, int record, QWidget* parent = nullptr);
    ~DrugDetailsPage() override;

    const DrugDataSetPtr& dataSet() const { return _drugs; }
    int record() const { return _record; }
    // What the page shows: for Egypt a copy with "Unknown" for a missing ingredient, category, company
    // or price; for Saudi Arabia the data set's record itself.
    DrugRecord shownRecord() const;
    ImageSearchPage* imageSearch() const { return _images; }
    FavouriteHeart* heart() const { return _heart; }

    // The buttons' actions: a drug list of the alternatives or similar drugs, or the notice that there
    // are none; the image search as a page of its own.
    void openAlternatives();
    void openSimilar();
    void openImageSearch();

private:
    QWidget* _egyptFields();
    QWidget* _saudiFields();
    QWidget* _controls(bool similar);
    void _openList(const QString& title, std::vector<int> records, const QString& noneText);

    Services& _services;
    DrugDataSetPtr _drugs;
    int _record;
    Json _prepared; // Egypt only
    FavouriteHeart* _heart = nullptr;
    ImageSearchPage* _images = nullptr;
};

// Never null: an index outside the set gives an empty page titled "Unknown".
Page* createDrugDetailsPage(Services& services, DrugDataSetPtr dataSet, int record);

} // namespace tolvanex
