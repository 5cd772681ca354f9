#include "ui/common/favouriteheart.h"

#include "ui/kit/icons.h"
#include "ui/kit/page.h"
#include "ui/kit/sizes.h"
#include "ui/kit/snackbar.h"

#include <QFileInfo>
#include <QPointer>

namespace tolvanex {

namespace {

FavouriteHeartConfig drugHeart(const char* fileName) {
    FavouriteHeartConfig c;
    c.fileName = QString::fromLatin1(fileName);
    c.addedText = QStringLiteral("This drug has been added to your favorites!");
    c.removedText = QStringLiteral("This drug has been removed from your favorites!");
    c.durationMs = 500;
    c.saveErrorMs = 500;
    return c;
}

// Whether the page holding `heart` has not yet reported `path` as unreadable, and marks it reported: a
// list of hearts over one file tells the user once per page, not once per row and per search.
bool firstReportOnPage(QWidget* heart, const QString& path) {
    QWidget* page = heart->window();
    for (QWidget* w = heart->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<Page*>(w)) {
            page = w;
            break;
        }
    }
    static const char kReported[] = "_unreadableFavouritesReported";
    QStringList reported = page->property(kReported).toStringList();
    if (reported.contains(path))
        return false;
    reported << path;
    page->setProperty(kReported, reported);
    return true;
}

// The file a tap changes, or nothing when the tap has been answered already.
std::optional<QString> heartFileToChange(QWidget* context, const FavouriteHeartConfig& config,
                                         const QString& name) {
    if (!config.files)
        return config.fileName;
    const FavouriteHeartConfig::Files& files = *config.files;
    if (const Status prepared = files.prepare(); !prepared) {
        SnackBar::showMessage(context, config.saveErrorPrefix + prepared.error(), config.saveErrorMs);
        return std::nullopt;
    }
    const QString fileName = files.fileFor(name);
    if (fileName.isEmpty()) {
        SnackBar::showMessage(context, files.noFileText, files.noFileMs);
        return std::nullopt;
    }
    const FavouritesFile::Contents contents = FavouritesFile(fileName, config.values).load();
    if (contents.state == FavouritesFile::State::Unreadable) {
        SnackBar::showMessage(context, config.saveErrorPrefix + contents.error, config.saveErrorMs);
        return std::nullopt;
    }
    return fileName;
}

} // namespace

bool toggleFavourite(QWidget* context, const FavouriteHeartConfig& config, const QString& name,
                     std::function<void(std::optional<bool> saved)> saved) {
    if (name.isEmpty()) {
        if (!config.emptyNameText.isEmpty())
            SnackBar::showMessage(context, config.emptyNameText, config.emptyNameMs);
        return false;
    }
    const std::optional<QString> fileName = heartFileToChange(context, config, name);
    if (!fileName)
        return false;
    // Each tap is a toggle of what the file holds when its turn comes, in the order tapped: two taps
    // in flight add and then remove, and a heart that missed a change made elsewhere follows the file.
    const FavouritesFile file(*fileName, config.values);
    QPointer<QWidget> page(context);
    file.queue(name, FavouritesFile::Op::Toggle, context,
               [page, config, saved](const FavouritesFile::SaveResult& r) {
                   if (!r.ok) {
                       SnackBar::showMessage(page, config.saveErrorPrefix + r.error, config.saveErrorMs);
                       saved(std::nullopt);
                       return;
                   }
                   const bool added = r.change == FavouritesFile::Change::Added;
                   SnackBar::showMessage(page, added ? config.addedText : config.removedText,
                                         config.durationMs);
                   if (!r.movedAside.isEmpty())
                       SnackBar::showMessage(
                           page,
                           QStringLiteral("The old favourites file could not be read; it was kept as %1")
                               .arg(QFileInfo(r.movedAside).fileName()),
                           config.saveErrorMs);
                   saved(added);
               });
    return true;
}

FavouriteHeartConfig egyptDrugHeart() {
    return drugHeart(kEgyptianFavouritesFile);
}

FavouriteHeartConfig saudiDrugHeart() {
    return drugHeart(kSaudiFavouritesFile);
}

FavouriteHeart::FavouriteHeart(FavouriteHeartConfig config, QString name, QWidget* parent)
    : QToolButton(parent)
    , _config(std::move(config))
    , _name(std::move(name)) {
    setObjectName("favouriteHeart");
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(IconSize::standard);
    _setFavourite(false);
    connect(this, &QToolButton::clicked, this, &FavouriteHeart::_toggle);
}

FavouriteHeart::~FavouriteHeart() = default;

void FavouriteHeart::setName(const QString& name) {
    if (name == _name)
        return;
    _name = name;
    _saving = 0; // the answers for the old name change nothing here
    _checked = false;
    if (isVisible())
        _check();
}

void FavouriteHeart::showEvent(QShowEvent* event) {
    QToolButton::showEvent(event);
    if (!_checked)
        _check();
}

void FavouriteHeart::_check() {
    _checked = true;
    if (_config.files) {
        const FavouriteHeartConfig::Files& files = *_config.files;
        _setFavourite(files.prepare().ok() && files.isFavourite(_name));
        return;
    }
    const FavouritesFile file(_config.fileName, _config.values);
    const FavouritesFile::Contents contents = file.load();
    // A file the system cannot open stays silent; one that opens but holds no JSON object is reported
    // by the families that ask for it.
    if (contents.state == FavouritesFile::State::Unreadable && !_config.readErrorPrefix.isEmpty() &&
        QFileInfo(file.path()).isReadable() && firstReportOnPage(this, file.path()))
        SnackBar::showMessage(this, _config.readErrorPrefix + contents.error, _config.readErrorMs);
    _setFavourite(contents.contains(_name));
}

void FavouriteHeart::_toggle() {
    QPointer<FavouriteHeart> self(this);
    const QString name = _name;
    const bool queued = toggleFavourite(this, _config, _name, [self, name](std::optional<bool> saved) {
        if (!self || self->_name != name || self->_saving == 0)
            return;
        if (saved)
            self->_lastSaved = *saved;
        if (--self->_saving > 0)
            return;                            // a later tap is on its way: the heart shows what it asked for
        self->_setFavourite(self->_lastSaved); // what the file holds; a failed save leaves it as it was
    });
    if (!queued)
        return;
    if (_saving++ == 0)
        _lastSaved = _favourite;
    _setFavourite(!_favourite); // what is being saved
}

void FavouriteHeart::setOutlineColor(const QColor& color) {
    _outline = color;
    if (!_favourite)
        setIcon(Icons::material("favorite_border", _outline));
}

void FavouriteHeart::_setFavourite(bool favourite) {
    const bool changed = favourite != _favourite;
    _favourite = favourite;
    setIcon(favourite ? Icons::material("favorite", kRed) : Icons::material("favorite_border", _outline));
    if (changed)
        Q_EMIT favouriteChanged(favourite);
}

} // namespace tolvanex
