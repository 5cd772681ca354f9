#pragma once

// The favourite heart: a small toggle bound to one item name and its family's favourites file. A red
// filled heart while the name is a favourite, an outlined one otherwise. It reads the file once when it
// is first shown (and again when its page gives it another name); a tap queues the change on the file's
// writer, and while it is being saved the heart shows the state asked for; the snack bar speaks once
// the write has answered. A failed save, or a file that cannot be read and so is left alone, is
// reported in a snack bar and the heart shows the state last saved again.

#include "core/base/result.h"
#include "core/common/favouritesfile.h"
#include "ui/kit/colours.h"

#include <QString>
#include <QToolButton>
#include <functional>
#include <optional>

namespace tolvanex {

struct FavouriteHeartConfig {
    QString fileName; // inside <documents>/favorites
    FavouritesFile::Values values = FavouritesFile::Values::RepeatName;
    QString addedText;   // "This drug has been added to your favorites!"
    QString removedText; // "This drug has been removed from your favorites!"
    int durationMs = 500;
    // A tap with an empty name changes nothing; with a text it also says so.
    QString emptyNameText;
    int emptyNameMs = 500;
    // A file that is not a JSON object, found when the heart reads it: shown after this prefix when
    // set ("Error: "); the drug families stay silent.
    QString readErrorPrefix;
    int readErrorMs = 1000;
    // A save that failed, or a file left alone because it cannot be read.
    QString saveErrorPrefix = QStringLiteral("Error updating favorites: ");
    int saveErrorMs = 500;

    // A family whose names span several files, one per kind of item (the Multi Drug Calculator's
    // dosage forms). Set, the heart's look comes from isFavourite, and a tap changes only the file that
    // fileFor names for the item: none shows noFileText and writes nothing. prepare runs before every
    // check and tap: when it fails a check leaves the heart outlined and a tap reports the error. A file
    // that holds no object is reported on a tap and left as it is.
    struct Files {
        std::function<Status()> prepare;
        std::function<bool(const QString& name)> isFavourite;
        std::function<QString(const QString& name)> fileFor;
        QString noFileText;
        int noFileMs = 1000;
    };
    std::optional<Files> files;
};

// A tap on a heart of `name`, for a heart or a painted one: queues a toggle of the name on the file's
// writer (made on what the file holds then, after the taps before it) and returns at once. Once the write
// answers, says so in a snack bar on context's page and gives saved the state the file holds (nullopt when
// nothing was saved: an empty name, no file for the item, a file left alone or a failed save, each reported
// as the config says). False when nothing was queued (saved is then never called).
bool toggleFavourite(QWidget* context, const FavouriteHeartConfig& config, const QString& name,
                     std::function<void(std::optional<bool> saved)> saved);

// The two drug families: favoritedrugs.json (Egypt) and ksafavoritedrugs.json (Saudi Arabia).
FavouriteHeartConfig egyptDrugHeart();
FavouriteHeartConfig saudiDrugHeart();

class FavouriteHeart : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavouriteHeart)
public:
    FavouriteHeart(FavouriteHeartConfig config, QString name, QWidget* parent = nullptr);
    ~FavouriteHeart() override;

    QString name() const { return _name; }
    // A different name is read again (once shown); the same name changes nothing.
    void setName(const QString& name);
    bool isFavourite() const { return _favourite; }
    const FavouriteHeartConfig& config() const { return _config; }
    // The colour of the outlined heart (a heart on a dark box wants a light one); the theme's by default.
    void setOutlineColor(const QColor& color);

    static inline const QColor kRed = Named::red;

Q_SIGNALS:
    void favouriteChanged(bool favourite);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _check();
    void _toggle();
    void _setFavourite(bool favourite);

    FavouriteHeartConfig _config;
    QString _name;
    bool _favourite = false;
    QColor _outline;
    bool _checked = false;   // the file has been read for this name
    int _saving = 0;         // taps whose change is on its way to the file
    bool _lastSaved = false; // the state the last answer saved (before the taps: the look then)
};

} // namespace tolvanex
