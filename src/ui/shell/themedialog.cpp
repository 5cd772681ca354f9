/*
 * Lets the user pick a theme from the catalogue and stores the choice for the next start. A tapped
 * row closes the dialog with its theme's name, the result callback hands that name to
 * storeThemeChoice, and that looks up the theme's file and queues it for the settings file. The
 * theme in use is not touched here; a snack bar reports a finished or failed write.
 */
#include "ui/shell/themedialog.h"

#include "core/shell/settingsfile.h"
#include "ui/kit/frosteddialog.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/taptile.h"
#include "ui/kit/theme.h"
#include "ui/kit/themecatalog.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

const QString kChanged = QStringLiteral("Theme changed! Changes will take effect when the app restarts.");
constexpr int kChangedMs = 1000;
constexpr int kErrorMs = 3000;

constexpr int kNamePixelSize = 15;
// The name starts at x = 52. Painting and themePickerWidthFor share this value, so a change to the
// swatch's place or size must be made here too.
constexpr int kNameLeft = 16 + 20 + 16; // margin, swatch, gap
constexpr int kNameRight = 8;

// Used for both drawing and measuring the names, so the computed dialog width matches the text as
// painted.
QFont nameFont(QFont f) {
    f.setPixelSize(kNamePixelSize);
    return f;
}

// One row of the picker: the swatch, a filled circle of radius 10, then the name. A tile: a tap, Return,
// Enter or Space picks it.
class ThemeRow : public TapTile {
public:
    ThemeRow(const ThemeEntry& entry, QWidget* parent)
        : TapTile(entry.name, parent)
        , _name(entry.name)
        , _swatch(entry.swatch) {
        setObjectName(QStringLiteral("themeRow"));
        setFixedHeight(ControlSize::roundIcon);
    }

    QString name() const { return _name; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Pressed wins over hover, and keyboard focus looks the same as hover.
        if (isPressed())
            p.fillRect(rect(), OnDark::rowPressed);
        else if (underMouse() || hasFocus())
            p.fillRect(rect(), OnDark::rowHover);
        p.setPen(Qt::NoPen);
        p.setBrush(_swatch);
        // The centre at x = 26 with radius 10 makes the swatch span 16 to 36, which leaves the 16
        // px gap before the name.
        p.drawEllipse(QPointF(16 + 10, height() / 2.0), 10, 10);
        const QFont f = nameFont(font());
        p.setFont(f);
        p.setPen(OnDark::text);
        const QRect textRect = rect().adjusted(kNameLeft, 0, -kNameRight, 0);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(_name, Qt::ElideRight, textRect.width()));
    }
    void enterEvent(QEnterEvent* e) override {
        // The row's fill depends on underMouse(), so it has to be repainted when the pointer
        // enters or leaves.
        update();
        TapTile::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        update();
        TapTile::leaveEvent(e);
    }

private:
    QString _name;
    QColor _swatch;
};

QWidget* buildContent(FrostedDialog* dialog) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("themePicker"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* bar = FrostedDialog::header();
    QLabel* title = FrostedDialog::headerTitle(QStringLiteral("Select a theme"), bar);
    title->setObjectName(QStringLiteral("themePickerTitle"));
    FrostedDialog::headerRow(bar)->addWidget(title, 1);
    column->addWidget(bar);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("themePickerList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(scroll, Variant::transparent);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, Spacing::xs, 0, Spacing::xs);
    rows->setSpacing(0);
    for (const ThemeEntry& entry : themeCatalog()) {
        auto* row = new ThemeRow(entry, list);
        // The name is copied into the handler, which runs long after the loop. It becomes the
        // dialog's result as a string, the type the result callback tests for.
        QObject::connect(row, &TapTile::tapped, dialog, [dialog, name = entry.name] { dialog->done(name); });
        rows->addWidget(row);
    }
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    return content;
}

} // namespace

void showThemeDialog(QWidget* context) {
    auto* dialog = new FrostedDialog(context);
    dialog->setObjectName(QStringLiteral("themeDialog"));
    dialog->setSurfaceColor(Named::blackSurface);
    dialog->setSigma(20);
    dialog->setTint(OnDark::hover);
    dialog->setBorder(OnDark::outline, 1);
    dialog->setRadius(10);
    // 200 wide, or wider where a theme's name would not fit (the dialog never cuts one off).
    dialog->setContentSize(QSize(std::max(PanelSize::sidePanel, themePickerWidthFor(dialog->font())),
                                 PanelSize::dialog.height()));
    dialog->setContent(buildContent(dialog));
    // Guarded, because the page may be destroyed before the dialog gives its result.
    QPointer<QWidget> page = context;
    dialog->setResultCallback([page](const QVariant& result) {
        // Dismissed (a tap outside, Esc) gives no name: nothing changes.
        if (page && result.typeId() == QMetaType::QString)
            storeThemeChoice(page, result.toString());
    });
    dialog->open();
}

int themePickerWidthFor(const QFont& font) {
    const QFontMetrics metrics(nameFont(font));
    int widest = 0;
    for (const ThemeEntry& entry : themeCatalog())
        widest = std::max(widest, metrics.horizontalAdvance(entry.name));
    // The list's scroll bar, its margins and the dialog's border take their width out of the rows.
    constexpr int chrome = 20;
    // With a widest name of 150 px this gives 52 + 150 + 8 + 20 = 230, wider than the usual 200;
    // with 100 px it gives 180, and the dialog stays at 200.
    return kNameLeft + widest + kNameRight + chrome;
}

void storeThemeChoice(QWidget* context, const QString& name) {
    QString file;
    for (const ThemeEntry& entry : themeCatalog())
        if (entry.name == name)
            file = entry.file;
    // A name that is not in the catalogue finds no file, so nothing is queued and no message
    // appears. If two entries shared a name, the later one's file would be taken.
    if (file.isEmpty())
        return;
    // Queued on the settings file's writer; the snack bar says what the write answered.
    QPointer<QWidget> page(context);
    SettingsFile::queueTheme(file, context, [page](SettingsFile::StoreResult r, const QString& error) {
        switch (r) {
        case SettingsFile::StoreResult::Written:
            SnackBar::showMessage(page, kChanged, kChangedMs);
            break;
        // No message here, so the restart notice appears only after an actual write.
        case SettingsFile::StoreResult::Unchanged:
            break;
        case SettingsFile::StoreResult::Unreadable:
        case SettingsFile::StoreResult::WriteFailed:
            SnackBar::showMessage(page, QStringLiteral("Error: ") + error, kErrorMs, Theme::current().error);
            break;
        }
    });
}

} // namespace tolvanex
