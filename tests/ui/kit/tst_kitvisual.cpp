#include "ui/kit/embeddedviews.h"
#include "ui/kit/flowlayout.h"
#include "ui/kit/focusring.h"
#include "ui/kit/frosteddialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/plaintext.h"
#include "ui/kit/slideindrawer.h"
#include "ui/kit/speeddial.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/kit/themecatalog.h"
#include "ui/kit/typeaheadfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <stdexcept>

using namespace tolvanex;

namespace {

int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

// A top-level window the tests can type into.
std::unique_ptr<QWidget> activeWindow(QSize size) {
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window not active");
    return window;
}

} // namespace

class TestKitVisual : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyThemeAssetDecodes();
    void indicatorsAndTextButtonsReadOnEveryTheme();
    void everyTextReadsOnEveryTheme();
    void glassReadsAsDrawnOverAnyPage();
    void speedDialIconsReadOnTheirButtons();
    void themeDescriptions_data();
    void themeDescriptions();
    void themeSchemaErrors_data();
    void themeSchemaErrors();
    void missingThemeAssetIsAnError();
    void currentThemeIsApplied();
    void variantsApplyAtOnce();
    void variantsStyleAWidgetOnce();
    void compactStyleSheet_data();
    void compactStyleSheet();
    void shadowPiecesMatchTheLayers_data();
    void shadowPiecesMatchTheLayers();
    void severityChipVariants_data();
    void severityChipVariants();

    void knownIconsPaint_data();
    void knownIconsPaint();
    void iconsStaySharpWhenScaled();
    void unknownIconsAreEmpty();
    void iconsArePaintedOncePerLook();

    void drawerOpensAndCloses();
    void drawerShrunkenPageTakesNoInput();
    void drawerOpensOnHorizontalDrag();

    void speedDialOpensAndRuns();
    void tabShowsAFocusRing();

    void typeAheadFilters();
    void typeAheadBoundsAPastedQuery();
    void typeAheadNoMatchAndErrors();
    void typeAheadKeyboard();
    void typeAheadCards();
    void labelsShowTextAsItStands();

    void flowLayoutWraps();

    void processorRenderersAreKnown_data();
    void processorRenderersAreKnown();
};

void TestKitVisual::everyThemeAssetDecodes() {
    QStringList files{QStringLiteral("assets/theme.json")};
    for (const ThemeEntry& entry : themeCatalog())
        files.append(entry.file);
    QCOMPARE(themeCatalog().size(), 16);
    QCOMPARE(themeCatalog().at(9).name, QStringLiteral("Purple Spinel"));
    QCOMPARE(themeCatalog().at(9).file, QStringLiteral("assets/themes/Mauve.json"));
    QSet<QRgb> primaries;
    QSet<QRgb> swatches;
    for (const ThemeEntry& entry : themeCatalog()) {
        // The picker shows each theme in the colour it gives the app bars, no two alike.
        QCOMPARE(entry.swatch, Theme::fromAsset(entry.file).value().primary);
        swatches.insert(entry.swatch.rgba());
    }
    QCOMPARE(swatches.size(), themeCatalog().size());
    // The theme before any is chosen is the default theme's file, every colour of it.
    const Theme asset = Theme::fromAsset(QStringLiteral("assets/theme.json")).value();
    const Theme builtIn = Theme::defaultTheme();
    QCOMPARE(builtIn.name, asset.name);
    QCOMPARE(builtIn.styleRoles(), asset.styleRoles());
    QCOMPARE(builtIn.palette(), asset.palette());
    for (const QString& file : files) {
        const Theme theme = Theme::fromAsset(file).value();
        QVERIFY2(theme.primary.isValid() && !theme.name.isEmpty(), qPrintable(file));
        primaries.insert(theme.primary.rgba());
        // Text on the primary colour (app bars, buttons) must be readable.
        const auto lum = [](const QColor& c) {
            auto f = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * f(c.redF()) + 0.7152 * f(c.greenF()) + 0.0722 * f(c.blueF());
        };
        const double a = lum(theme.primary), b = lum(theme.onPrimary);
        QVERIFY2((qMax(a, b) + 0.05) / (qMin(a, b) + 0.05) >= 3.0, qPrintable(file));
    }
    QCOMPARE(primaries.size(), files.size());
}

void TestKitVisual::indicatorsAndTextButtonsReadOnEveryTheme() {
    const Theme original = Theme::current();
    // The strongest contrast any pixel of a control has with the surface it stands on.
    const auto strongest = [](QWidget* w, const QColor& surface) {
        const QImage image = w->parentWidget()->grab(w->geometry()).toImage();
        double best = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                best = std::max(best, contrastRatio(image.pixelColor(x, y), surface));
        return best;
    };
    for (const ThemeEntry& entry : themeCatalog()) {
        const Theme theme = Theme::fromAsset(entry.file).value();
        Theme::setCurrent(theme);
        QWidget panel;
        panel.setAutoFillBackground(true);
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, theme.surface);
        panel.setPalette(pal);
        auto* lay = new QVBoxLayout(&panel);
        auto* off = new QRadioButton(&panel);
        auto* on = new QRadioButton(&panel);
        on->setChecked(true);
        auto* box = new QCheckBox(&panel);
        auto* ticked = new QCheckBox(&panel);
        ticked->setChecked(true);
        auto* action = new QPushButton(QStringLiteral("Reset"), &panel);
        setVariant(action, Variant::text);
        const QList<QWidget*> controls{off, on, box, ticked, action};
        for (QWidget* w : controls)
            lay->addWidget(w);
        panel.resize(200, 150);
        panel.ensurePolished();
        lay->activate();
        // Rings, boxes and the dialog's text actions: 3:1 at least, as controls must be.
        for (QWidget* w : controls)
            QVERIFY2(strongest(w, theme.surface) >= 3.0,
                     qPrintable(entry.file + QLatin1Char(' ') + w->metaObject()->className()));
    }
    Theme::setCurrent(original);
}

void TestKitVisual::everyTextReadsOnEveryTheme() {
    QStringList files{QStringLiteral("assets/theme.json")};
    for (const ThemeEntry& entry : themeCatalog())
        files.append(entry.file);
    QCOMPARE(files.size(), 17);
    QStringList failures;
    for (const QString& file : files) {
        const Theme theme = Theme::fromAsset(file).value();
        for (const Theme::TextPair& pair : theme.textPairs()) {
            const double ratio = contrastRatio(pair.text, pair.background);
            if (ratio < kReadableContrast)
                failures << QStringLiteral("%1: %2 %3 on %4 reads %5:1")
                                .arg(file, pair.role, pair.text.name(QColor::HexArgb),
                                     pair.background.name(QColor::HexArgb), QString::number(ratio, 'f', 2));
        }
        // A named colour keeps its hue in the shade that reads.
        for (const QColor& named :
             {Named::yellow700, Named::red, Named::orange, Named::darkYellow, Named::green}) {
            const QColor shade = theme.readable(named);
            QVERIFY2(qAbs(shade.hsvHue() - named.hsvHue()) <= 2, qPrintable(file + " " + named.name()));
            QVERIFY2(qAbs(fillUnderWhite(named).hsvHue() - named.hsvHue()) <= 2, qPrintable(named.name()));
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    // The shades it mends: yellow 700 on the light page (1.8:1) and white on the orange chip (2.2:1).
    const Theme teal = Theme::fromAsset(QStringLiteral("assets/theme.json")).value();
    QVERIFY(contrastRatio(Named::yellow700, teal.background) < 2);
    QVERIFY(contrastRatio(Qt::white, Named::orange) < 2.5);
}

// The least contrast white has on any pixel of `image` inside `inner`, with `layer` laid on each.
double leastWhiteContrast(const QImage& image, const QRect& inner, const QColor& layer) {
    double least = 21;
    for (int y = inner.top(); y <= inner.bottom(); y += 2)
        for (int x = inner.left(); x <= inner.right(); x += 2)
            least = std::min(least, contrastRatio(Qt::white, laidOn(layer, image.pixelColor(x, y))));
    return least;
}

void TestKitVisual::glassReadsAsDrawnOverAnyPage() {
    // Every page colour a dialog may open over: white and black, and each theme's page and bars.
    QList<QColor> grounds{Qt::white, Qt::black};
    for (const ThemeEntry& entry : themeCatalog()) {
        const Theme theme = Theme::fromAsset(entry.file).value();
        grounds << theme.background << theme.primary << theme.primaryLight;
    }
    struct Glass {
        const char* name;
        std::function<FrostedDialog*(QWidget*)> make;
        QColor textLayer; // what the dialog lays under its text
    };
    const QList<Glass> kinds{
        {"plain frost", [](QWidget* w) { return new FrostedDialog(w); }, OnDark::hover},
        {"frost with a white 30 % bar",
         [](QWidget* w) {
             auto* d = new FrostedDialog(w);
             d->setTint(OnDark::glass);
             d->setTextLayer(OnDark::outline);
             return d;
         },
         OnDark::outline},
        {"dark panel", [](QWidget* w) { return FrostedDialog::darkPanel(w); }, OnDark::hover},
        {"dark glass",
         [](QWidget* w) {
             auto* d = new FrostedDialog(w);
             d->setDarkGlass();
             return d;
         },
         OnDark::hover},
    };
    QStringList failures;
    QWidget window;
    window.resize(240, 240);
    window.setAutoFillBackground(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QColor& ground : std::as_const(grounds)) {
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, ground);
        window.setPalette(pal);
        for (const Glass& kind : kinds) {
            FrostedDialog* dialog = kind.make(&window);
            dialog->setContentSize(QSize(200, 200));
            dialog->open();
            const QImage drawn = dialog->panel()->grab().toImage();
            const QRect inner =
                QRect(QPoint(), drawn.size()).adjusted(20, 20, -20, -20); // clear of the corners
            const double least = leastWhiteContrast(drawn, inner, kind.textLayer);
            if (least < kReadableContrast)
                failures << QStringLiteral("%1 over %2 reads %3:1")
                                .arg(QLatin1String(kind.name), ground.name(), QString::number(least, 'f', 2));
            // Over a white page the veil is only as strong as white text needs: the glass stays glass.
            if (ground == QColor(Qt::white) && QByteArray(kind.name).contains("frost") &&
                least > kReadableContrast + 1.5)
                failures << QStringLiteral("%1 over white is darker than it needs (%2:1)")
                                .arg(QLatin1String(kind.name), QString::number(least, 'f', 2));
            // Over black there is nothing to darken: the glass keeps its look.
            if (ground == QColor(Qt::black) && dialog->veil().alpha() != 0)
                failures << QStringLiteral("%1 veiled over black").arg(QLatin1String(kind.name));
            dialog->done(0);
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestKitVisual::speedDialIconsReadOnTheirButtons() {
    const Theme original = Theme::current();
    const auto cleanup = qScopeGuard([&] { Theme::setCurrent(original); });
    QStringList failures;
    for (const QString& file : {QStringLiteral("assets/theme.json"), themeCatalog().last().file}) {
        Theme::setCurrent(Theme::fromAsset(file).value());
        for (const QColor& ground : {QColor(Qt::white), QColor(Qt::black)}) {
            QWidget page;
            page.resize(300, 500);
            page.setAutoFillBackground(true);
            QPalette pal = page.palette();
            pal.setColor(QPalette::Window, ground);
            page.setPalette(pal);
            auto* dial = new SpeedDial(&page);
            const QList<QColor> hues{QColor(), Named::exitAction, Theme::current().primary, Named::orange};
            for (const QColor& hue : hues)
                dial->addChild(
                    QStringLiteral("exit_to_app"), hue.isValid() ? hue.name() : QStringLiteral("light"),
                    [] {}, hue);
            dial->move(200, 420);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            dial->open();
            QTRY_VERIFY(page.findChild<QAbstractButton*>(QStringLiteral("speedDialChild3")));
            // Once the fade has ended the buttons stand at full strength.
            auto* overlay = page.findChild<QWidget*>(QStringLiteral("speedDialOverlay"));
            QTRY_VERIFY(!qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect()) ||
                        qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect())->opacity() == 1.0);
            for (int i = 0; i < hues.size(); ++i) {
                auto* button = page.findChild<QAbstractButton*>(QStringLiteral("speedDialChild%1").arg(i));
                const QRect box(button->mapTo(&page, QPoint()), button->size());
                const QImage image = page.grab(box).toImage();
                const QColor fill =
                    image.pixelColor(10, box.height() / 2); // inside the circle, beside the icon
                double best = 1;
                for (int y = 16; y < 40; ++y)
                    for (int x = 16; x < 40; ++x)
                        best = std::max(best, contrastRatio(image.pixelColor(x, y), fill));
                if (best < kReadableContrast)
                    failures << QStringLiteral("%1, %2 page: the %3 button's icon reads %4:1")
                                    .arg(file, ground.name(), button->accessibleName(),
                                         QString::number(best, 'f', 2));
            }
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestKitVisual::themeDescriptions_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("#AARRGGBB") << QByteArray(R"({"primary": "#802196F3"})") << "primary" << QRgb(0x802196F3);
    QTest::newRow("#RRGGBB is opaque")
        << QByteArray(R"({"primary": "#2196f3"})") << "primary" << QRgb(0xFF2196F3);
    QTest::newRow("unknown keys ignored")
        << QByteArray(R"({"primary": "#FF2196F3", "fancy": [1, 2], "accentColor": 7})") << "accent"
        << QRgb(0xFF2196F3);
    QTest::newRow("dark text on yellow")
        << QByteArray(R"({"primary": "#FFFFEB3B"})") << "onPrimary" << QRgb(0xDE000000);
    QTest::newRow("white text on indigo")
        << QByteArray(R"({"primary": "#FF3F51B5"})") << "onPrimary" << QRgb(0xFFFFFFFF);
    QTest::newRow("dark background") << QByteArray(R"({"primary": "#FF3F51B5", "brightness": "dark"})")
                                     << "background" << QRgb(0xFF121212);
    QTest::newRow("given value wins")
        << QByteArray(R"({"primary": "#FF3F51B5", "surface": "#FF010203"})") << "surface" << QRgb(0xFF010203);
}

void TestKitVisual::themeDescriptions() {
    QFETCH(QByteArray, json);
    QFETCH(QString, role);
    QFETCH(QRgb, expected);
    const Theme t = Theme::fromJson(json::parse(json));
    const QHash<QString, QColor> roles{{"primary", t.primary},
                                       {"accent", t.accent},
                                       {"onPrimary", t.onPrimary},
                                       {"background", t.background},
                                       {"surface", t.surface}};
    QCOMPARE(QString::number(roles.value(role).rgba(), 16), QString::number(expected, 16));
    // Derived shades stay in the primary's family: lighter and darker.
    QVERIFY(t.primaryLight.lightness() > t.primary.lightness());
    QVERIFY(t.primaryDark.lightness() < t.primary.lightness());
}

void TestKitVisual::themeSchemaErrors_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("not an object") << QByteArray(R"(["#FF000000"])") << "object";
    QTest::newRow("no primary") << QByteArray(R"({"name": "x"})") << "primary";
    QTest::newRow("colour as number") << QByteArray(R"({"primary": 4280391411})") << "primary";
    QTest::newRow("short colour") << QByteArray(R"({"primary": "#12345"})") << "primary";
    QTest::newRow("not hex") << QByteArray(R"({"primary": "#GG0000"})") << "primary";
    QTest::newRow("sign in hex") << QByteArray(R"({"primary": "#+12345"})") << "primary";
    QTest::newRow("colour name") << QByteArray(R"({"primary": "red"})") << "primary";
    QTest::newRow("bad optional colour")
        << QByteArray(R"({"primary": "#FF000000", "divider": "#1"})") << "divider";
    QTest::newRow("bad brightness") << QByteArray(R"({"primary": "#FF000000", "brightness": "dim"})")
                                    << "brightness";
    QTest::newRow("name not text") << QByteArray(R"({"primary": "#FF000000", "name": 3})") << "name";
}

void TestKitVisual::themeSchemaErrors() {
    QFETCH(QByteArray, json);
    QFETCH(QString, mentions);
    try {
        Theme::fromJson(json::parse(json));
        QFAIL("no JsonError");
    } catch (const JsonError& e) {
        QVERIFY2(e.message().contains(mentions), qPrintable(e.message()));
    }
}

void TestKitVisual::missingThemeAssetIsAnError() {
    const Result<Theme> missing = Theme::fromAsset(QStringLiteral("assets/themes/none.json"));
    QVERIFY(!missing);
    QVERIFY2(missing.error().startsWith("Theme assets/themes/none.json: "), qPrintable(missing.error()));
}

void TestKitVisual::currentThemeIsApplied() {
    const Theme emerald = Theme::fromAsset(QStringLiteral("assets/themes/emerald.json")).value();
    Theme::setCurrent(emerald);
    QCOMPARE(Theme::current().primary, emerald.primary);
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), emerald.primary);
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("QPushButton")));
    // Every placeholder of the sheet is filled, and every colour role is one the sheet names.
    const QString sheet = emerald.styleSheet();
    QVERIFY2(!sheet.contains(QStringLiteral("@{")),
             qPrintable(sheet.mid(sheet.indexOf(QStringLiteral("@{")), 40)));
    QFile source(QStringLiteral(":/style/application.qss"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(source.readAll());
    for (const auto& [role, colour] : emerald.styleRoles()) {
        QVERIFY2(written.contains(QStringLiteral("@{%1}").arg(role)), qPrintable(role));
        QVERIFY2(colour.isValid(), qPrintable(role));
    }
}

// A variant is in force as soon as it is set, shown or not: a type size a page sets after it builds on
// the variant's, and a label built before its page shows looks as one built after.
void TestKitVisual::variantsApplyAtOnce() {
    Theme::setCurrent(Theme::fromAsset(QStringLiteral("assets/themes/emerald.json")).value());
    QWidget shown;
    shown.show();
    QWidget hidden;
    const auto label = [](QWidget* parent) {
        auto* l = new QLabel(QStringLiteral("Paracetamol"), parent);
        setVariant(l, Variant::onDarkTitle);
        return l;
    };
    QLabel* before = label(&hidden);
    QLabel* after = label(&shown);
    QCOMPARE(before->font().pixelSize(), TextSize::titleSmall);
    QCOMPARE(after->font().pixelSize(), TextSize::titleSmall);
    QCOMPARE(before->font().bold(), true);
    setTextSize(before, TextSize::caption);
    setTextSize(after, TextSize::caption);
    hidden.show();
    before->ensurePolished();
    after->ensurePolished();
    QCOMPARE(before->font().pixelSize(), after->font().pixelSize());
    QCOMPARE(before->font().weight(), after->font().weight());
}

// Styling a widget is the dear part of building it: one given its variant before it shows is styled once,
// not again as it shows, and one given another variant after it showed is styled again for it.
void TestKitVisual::variantsStyleAWidgetOnce() {
    Theme::setCurrent(Theme::fromAsset(QStringLiteral("assets/themes/emerald.json")).value());
    struct PolishCountingStyle : QProxyStyle {
        QHash<const QWidget*, int> polished;
        PolishCountingStyle()
            : QProxyStyle(QStringLiteral("Fusion")) {}
        void polish(QWidget* widget) override {
            ++polished[widget];
            QProxyStyle::polish(widget);
        }
        using QProxyStyle::polish;
    };
    PolishCountingStyle counting; // outlives the label that uses it
    QLabel label(QStringLiteral("Paracetamol"));
    label.setStyle(&counting);
    setVariant(&label, Variant::onDarkTitle);
    QCOMPARE(label.font().pixelSize(), TextSize::titleSmall);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCOMPARE(counting.polished.value(&label), 1);
    setVariant(&label, Variant::onDarkHeading);
    QCOMPARE(counting.polished.value(&label), 2);
    QCOMPARE(label.font().pixelSize(), TextSize::bodyLarge);
}

void TestKitVisual::compactStyleSheet_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("compact");
    QTest::newRow("blanks around marks") << "QLabel , QFrame {\n    color : red ;\n    margin: 0 ;\n}\n"
                                         << "QLabel,QFrame{color:red;margin:0;}";
    QTest::newRow("comments") << "/* a\n comment */ QLabel {/* in */ color: red; }"
                              << "QLabel{color:red;}";
    QTest::newRow("descendant and child selectors")
        << "QComboBox   QAbstractItemView {}\nQScrollArea > QWidget {}"
        << "QComboBox QAbstractItemView{}QScrollArea > QWidget{}";
    // A blank before a selector's colon would select a pseudo-state of any descendant.
    QTest::newRow("pseudo-states and sub-controls")
        << "QPushButton:hover {} QMenu::item:selected {} QLabel :disabled {}"
        << "QPushButton:hover{}QMenu::item:selected{}QLabel :disabled{}";
    QTest::newRow("values keep one blank")
        << "QFrame { border: 1px   solid\t@{divider}; padding: @{a} @{b}; }"
        << "QFrame{border:1px solid @{divider};padding:@{a} @{b};}";
    QTest::newRow("quoted texts as written")
        << "QPushButton[variant=\"a  b\"] { font-family: 'Roboto  Medium', x; }"
        << "QPushButton[variant=\"a  b\"]{font-family:'Roboto  Medium',x;}";
    QTest::newRow("an unclosed comment ends the sheet") << "QLabel {} /* open"
                                                        << "QLabel{}";
}

// The compact sheet means what the written one means: every blank that separates two selectors or two
// values stays, every blank that only surrounds punctuation goes.
void TestKitVisual::compactStyleSheet() {
    QFETCH(QString, sheet);
    QFETCH(QString, compact);
    QCOMPARE(tolvanex::compactStyleSheet(sheet), compact);
}

void TestKitVisual::severityChipVariants_data() {
    QTest::addColumn<QByteArray>("variant");
    QTest::addColumn<QColor>("named"); // invalid: the theme's primary
    QTest::newRow("contraindicated") << QByteArray(Variant::severityContraindicated)
                                     << Severity::contraindicated;
    QTest::newRow("serious") << QByteArray(Variant::severitySerious) << Severity::serious;
    QTest::newRow("monitor") << QByteArray(Variant::severityMonitor) << Severity::monitor;
    QTest::newRow("minor") << QByteArray(Variant::severityMinor) << Severity::minor;
    QTest::newRow("other") << QByteArray(Variant::severityOther) << Severity::other;
    QTest::newRow("all") << QByteArray(Variant::severityAll) << QColor();
    QTest::newRow("all, a filter set") << QByteArray(Variant::severityAllOff) << Severity::other;
}

// Each severity chip is filled in its colour, in the shade under which its white text reads, by the
// theme's sheet, selected or not, in every theme; "All" takes the theme's primary, as other controls do.
void TestKitVisual::severityChipVariants() {
    QFETCH(QByteArray, variant);
    QFETCH(QColor, named);
    for (const char* file : {"assets/theme.json", "assets/themes/dark coffee.json"}) {
        Theme::setCurrent(Theme::fromAsset(QString::fromLatin1(file)).value());
        const QColor fill = named.isValid() ? fillUnderWhite(named) : Theme::current().primary;
        for (const bool selected : {false, true}) {
            QPushButton chip(QStringLiteral("serious (3)"));
            chip.setProperty("selected", selected);
            setVariant(&chip, variant.constData());
            chip.resize(chip.sizeHint());
            const QImage image = chip.grab().toImage();
            // Left of the text, inside the ring.
            QCOMPARE(QColor(image.pixel(image.width() / 8, image.height() / 2)).name(), fill.name());
        }
    }
}

void TestKitVisual::knownIconsPaint_data() {
    QTest::addColumn<QIcon>("icon");
    const QColor red(Qt::red);
    QTest::newRow("material menu") << Icons::material(QStringLiteral("menu"), red);
    QTest::newRow("material color_lens") << Icons::material(QStringLiteral("color_lens"), red);
    QTest::newRow("fa solid baby") << Icons::fontAwesome(FaSolid, 0xf77c, red);
    QTest::newRow("fa brands telegram") << Icons::fontAwesome(FaBrands, 0xf2c6, red);
    QTest::newRow("fa regular envelope") << Icons::fontAwesome(FaRegular, 0xf0e0, red);
}

void TestKitVisual::knownIconsPaint() {
    QFETCH(QIcon, icon);
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(24, 24)).toImage();
    const int painted = paintedPixels(image);
    QVERIFY2(painted > 24 && painted < 24 * 24, qPrintable(QString::number(painted)));
    // Fully covered pixels carry exactly the requested colour.
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y)
        for (int x = 0; x < image.width() && !found; ++x)
            found = image.pixel(x, y) == QColor(Qt::red).rgba();
    QVERIFY(found);
}

void TestKitVisual::iconsStaySharpWhenScaled() {
    const QIcon icon = Icons::material(QStringLiteral("menu"));
    const QPixmap small = icon.pixmap(QSize(24, 24), 1.0);
    const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0);
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(24, 24));
    QCOMPARE(sharp.size(), QSize(48, 48));
    // Painted at the device resolution, not blown up: four times the covered pixels, hard edges.
    const int ratio = paintedPixels(sharp.toImage()) * 100 / paintedPixels(small.toImage());
    QVERIFY2(ratio > 330 && ratio < 470, qPrintable(QString::number(ratio)));
    // No colour given: the palette's button text colour, also after the palette changes.
    auto strongest = [](const QImage& image) {
        QRgb found = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                found = qAlpha(image.pixel(x, y)) > qAlpha(found) ? image.pixel(x, y) : found;
        return QColor::fromRgba(found).rgb();
    };
    QCOMPARE(strongest(small.toImage()), QApplication::palette().color(QPalette::ButtonText).rgb());
    const QPalette before = QApplication::palette();
    QPalette green = before;
    green.setColor(QPalette::ButtonText, QColor(0, 200, 0));
    QApplication::setPalette(green);
    const QRgb repainted = strongest(icon.pixmap(QSize(24, 24), 1.0).toImage());
    QApplication::setPalette(before);
    QCOMPARE(repainted, QColor(0, 200, 0).rgb());
}

// A picture asked for again (a tab's icon, each row's heart) is the one painted before; another colour,
// size or palette is painted anew.
void TestKitVisual::iconsArePaintedOncePerLook() {
    const QColor red(200, 0, 0);
    const qint64 first = Icons::materialPixmap(QStringLiteral("favorite"), 24, red).cacheKey();
    QCOMPARE(Icons::materialPixmap(QStringLiteral("favorite"), 24, red).cacheKey(), first);
    QCOMPARE(Icons::material(QStringLiteral("favorite"), red, 24).pixmap(QSize(24, 24), 1.0).cacheKey(),
             first);
    QVERIFY(Icons::materialPixmap(QStringLiteral("favorite"), 24, QColor(0, 0, 200)).cacheKey() != first);
    QVERIFY(Icons::materialPixmap(QStringLiteral("favorite"), 20, red).cacheKey() != first);
    QVERIFY(Icons::materialPixmap(QStringLiteral("favorite_border"), 24, red).cacheKey() != first);

    const QPixmap themed = Icons::materialPixmap(QStringLiteral("favorite"), 24);
    QCOMPARE(Icons::materialPixmap(QStringLiteral("favorite"), 24).cacheKey(), themed.cacheKey());
    const QPalette before = QApplication::palette();
    QPalette green = before;
    green.setColor(QPalette::ButtonText, QColor(0, 200, 0));
    QApplication::setPalette(green);
    const qint64 repainted = Icons::materialPixmap(QStringLiteral("favorite"), 24).cacheKey();
    QApplication::setPalette(before);
    QVERIFY(repainted != themed.cacheKey());
}

void TestKitVisual::unknownIconsAreEmpty() {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no_such_icon"));
    QVERIFY(Icons::material(QStringLiteral("no_such_icon")).isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("U\\+0001"));
    QVERIFY(Icons::fontAwesome(FaSolid, 0x1).isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing"));
    QVERIFY(Icons::materialPixmap(QStringLiteral("nothing")).isNull());
    QVERIFY(Icons::materialCodepoint(QStringLiteral("menu")) == 0xe5d2);
}

void TestKitVisual::drawerOpensAndCloses() {
    SlideInDrawer drawer;
    auto* page = new QWidget;
    drawer.setMainWidget(page);
    drawer.setPanel(new QLabel(QStringLiteral("panel")));
    drawer.resize(400, 600);
    drawer.show();
    QSignalSpy changes(&drawer, &SlideInDrawer::openChanged);
    QCOMPARE(page->geometry(), QRect(0, 0, 400, 600));

    drawer.open();
    QVERIFY(drawer.isOpen());
    QCOMPARE(changes.count(), 1);
    QTRY_COMPARE(drawer.progress(), 1.0);
    // Slid right by 75 % of the width, shrunk to 85 %, vertically centred.
    QCOMPARE(page->geometry(), QRect(300, 45, 340, 510));
    QCOMPARE(drawer.panel()->parentWidget()->geometry(), QRect(0, 0, 300, 600));
    auto* closer = drawer.findChild<QWidget*>(QStringLiteral("slideInDrawerCloser"));
    QVERIFY(closer && closer->isVisible());
    QCOMPARE(closer->accessibleName(), QStringLiteral("Close drawer"));
    QCOMPARE(closer->geometry(), page->geometry());

    drawer.open(); // already open: no second signal
    QCOMPARE(changes.count(), 1);

    // A tap on the shrunken page closes.
    QTest::mouseClick(closer, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(!drawer.isOpen());
    QTRY_COMPARE(drawer.progress(), 0.0);
    QCOMPARE(page->geometry(), QRect(0, 0, 400, 600));
    QVERIFY(!closer->isVisible());
    QCOMPARE(changes.count(), 2);

    drawer.toggle();
    QTRY_COMPARE(drawer.progress(), 1.0);
    drawer.toggle();
    QTRY_COMPARE(drawer.progress(), 0.0);
    QCOMPARE(changes.count(), 4);

    // Esc closes it, from the panel or from the page beside it.
    for (QWidget* target : {drawer.panel(), closer}) {
        drawer.open();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!drawer.isOpen());
    }
}

void TestKitVisual::drawerShrunkenPageTakesNoInput() {
    auto window = activeWindow(QSize(400, 600));
    auto* drawer = new SlideInDrawer(window.get());
    drawer->resize(400, 600);
    auto* page = new QWidget;
    auto* edit = new QLineEdit(page);
    auto* button = new QPushButton(QStringLiteral("Go"), page);
    button->move(0, 50);
    QSignalSpy clicks(button, &QPushButton::clicked);
    drawer->setMainWidget(page);
    drawer->show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(edit->text(), QStringLiteral("a"));

    drawer->open();
    QTRY_COMPARE(drawer->progress(), 1.0);
    QTest::keyClick(edit, Qt::Key_B);
    QCOMPARE(edit->text(), QStringLiteral("a"));
    QVERIFY(!edit->hasFocus());
    // The button lies under the closer: the tap closes the drawer and clicks nothing.
    const QPoint onButton = button->mapTo(window.get(), button->rect().center());
    QWidget* hit = window->childAt(onButton);
    QCOMPARE(hit->objectName(), QStringLiteral("slideInDrawerCloser"));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window.get(), onButton));
    QCOMPARE(clicks.count(), 0);
    QTRY_COMPARE(drawer->progress(), 0.0);
}

void TestKitVisual::drawerOpensOnHorizontalDrag() {
    SlideInDrawer drawer;
    auto* page = new QWidget;
    auto* button = new QPushButton(QStringLiteral("Go"), page);
    button->setGeometry(0, 0, 400, 600);
    QSignalSpy clicks(button, &QPushButton::clicked);
    drawer.setMainWidget(page);
    drawer.resize(400, 600);
    drawer.show();

    // A drag that starts on a button opens the drawer and does not click the button.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 300));
    for (int x = 40; x <= 260; x += 20)
        QTest::mouseMove(button, QPoint(x, 302));
    QVERIFY(drawer.progress() > 0.5);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(260, 302));
    QVERIFY(drawer.isOpen());
    QTRY_COMPARE(drawer.progress(), 1.0);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!button->isDown());

    // Dragging the shrunken page back to the left closes it.
    auto* closer = drawer.findChild<QWidget*>(QStringLiteral("slideInDrawerCloser"));
    QTest::mousePress(closer, Qt::LeftButton, {}, QPoint(300, 300));
    for (int x = 280; x >= 20; x -= 20)
        QTest::mouseMove(closer, QPoint(x, 300));
    QTest::mouseRelease(closer, Qt::LeftButton, {}, QPoint(20, 300));
    QVERIFY(!drawer.isOpen());
    QTRY_COMPARE(drawer.progress(), 0.0);

    // Dragging a closed drawer further closed does nothing, and the press still clicks.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(200, 300));
    for (int x = 180; x >= 20; x -= 20)
        QTest::mouseMove(button, QPoint(x, 300));
    QCOMPARE(drawer.progress(), 0.0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 300));
    QVERIFY(!drawer.isOpen());
    QCOMPARE(clicks.count(), 1);
}

void TestKitVisual::speedDialOpensAndRuns() {
    QWidget page;
    page.resize(400, 600);
    auto* dial = new SpeedDial(&page);
    int added = 0, closed = 0;
    dial->addChild(QStringLiteral("add"), QStringLiteral("Add a page"), [&] { ++added; });
    dial->addChild(QStringLiteral("close"), QStringLiteral("Close this page"), [&] { ++closed; });
    dial->move(300, 500);
    page.show();
    QSignalSpy changes(dial, &SpeedDial::openChanged);
    // Nothing of the children is built before the dial first opens.
    QVERIFY(!page.findChild<QWidget*>(QStringLiteral("speedDialOverlay")));
    QVERIFY(!page.findChild<QAbstractButton*>(QStringLiteral("speedDialChild0")));

    // Upwards: the first child right above the main button, the second above it.
    QTest::mouseClick(dial->mainButton(), Qt::LeftButton);
    QVERIFY(dial->isOpen());
    auto* add = page.findChild<QAbstractButton*>(QStringLiteral("speedDialChild0"));
    QVERIFY(add);
    QCOMPARE(add->accessibleName(), QStringLiteral("Add a page"));
    QCOMPARE(add->size(), QSize(SpeedDial::kButtonSize, SpeedDial::kButtonSize));
    QTRY_VERIFY(add->isVisible() && add->geometry().bottom() < dial->geometry().top());
    auto* second = page.findChild<QAbstractButton*>(QStringLiteral("speedDialChild1"));
    QTRY_VERIFY(second->geometry().bottom() < add->geometry().top());
    QCOMPARE(second->accessibleName(), QStringLiteral("Close this page"));

    // A second tap closes; nothing runs.
    QTest::mouseClick(dial->mainButton(), Qt::LeftButton);
    QVERIFY(!dial->isOpen());
    QTRY_VERIFY(!add->isVisible());

    // Downwards, then a tap outside the children closes.
    dial->setDirection(SpeedDial::Direction::Down);
    dial->move(300, 20);
    dial->open();
    QTRY_VERIFY(add->isVisible() && add->geometry().top() > dial->geometry().bottom());
    auto* overlay = page.findChild<QWidget*>(QStringLiteral("speedDialOverlay"));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!dial->isOpen());
    QCOMPARE(added + closed, 0);

    // A child closes the dial and runs its action.
    dial->open();
    QTRY_VERIFY(add->isVisible());
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(!dial->isOpen());
    QTRY_COMPARE(added, 1);
    QCOMPARE(closed, 0);
    QCOMPARE(changes.count(), 6);

    // A child's label acts as its button does (it used to close the dial and do nothing).
    dial->open();
    auto* label = page.findChild<QLabel*>(QStringLiteral("speedDialLabel1"));
    QTRY_VERIFY(label->isVisible());
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    QVERIFY(!dial->isOpen());
    QTRY_COMPARE(closed, 1);
    QCOMPARE(added, 1);
}

void TestKitVisual::tabShowsAFocusRing() {
    Theme::setCurrent(Theme::fromAsset(QStringLiteral("assets/theme.json")).value());
    auto window = activeWindow(QSize(400, 300));
    auto* column = new QVBoxLayout(window.get());
    auto* first = new QPushButton(QStringLiteral("First"));
    auto* second = new QToolButton;
    second->setIcon(Icons::material(QStringLiteral("menu")));
    second->setFocusPolicy(Qt::StrongFocus);
    auto* field = new QLineEdit;
    column->addWidget(first);
    column->addWidget(second);
    column->addWidget(field);
    first->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(first->hasFocus());
    QVERIFY(!shownFocusRing()); // a click gives no ring
    QTest::keyClick(first, Qt::Key_Tab);
    QTRY_VERIFY(second->hasFocus());
    QVERIFY(shownFocusRing());
    QCOMPARE(shownFocusRing()->parentWidget(), second);
    QCOMPARE(shownFocusRing()->geometry(), second->rect());
    // The ring lets clicks through to its control.
    QVERIFY(shownFocusRing()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::keyClick(second, Qt::Key_Backtab);
    QTRY_VERIFY(first->hasFocus());
    QCOMPARE(shownFocusRing()->parentWidget(), first);
    // A text field shows its own focused border instead.
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QVERIFY(!shownFocusRing());
}

void TestKitVisual::typeAheadFilters() {
    auto window = activeWindow(QSize(400, 500));
    auto* field = new TypeAheadField(window.get());
    field->setGeometry(10, 10, 300, 36);
    field->show();
    field->setItems({"Amoxicillin", "Ampicillin", "Paracetamol", "Ibuprofen"});
    field->setFocus();
    // An empty query lists every item.
    QTRY_VERIFY(field->isPopupVisible());
    QCOMPARE(field->suggestions().size(), 4);
    QVERIFY(field->suggestionList()->geometry().top() >= field->geometry().bottom());

    QTest::keyClicks(field, "AMP");
    QTRY_COMPARE(field->suggestions(), QStringList{"Ampicillin"});

    // The page's own rule: here a prefix match.
    field->setFilter(
        [](const QString& item, const QString& q) { return item.startsWith(q, Qt::CaseInsensitive); });
    field->clear();
    QTest::keyClicks(field, "cillin");
    QTRY_VERIFY(field->suggestionList()->item(0)->text() == QStringLiteral("No items found!"));

    field->setShowAllOnEmpty(false);
    field->clear();
    field->refreshSuggestions();
    QVERIFY(!field->isPopupVisible());

    // A callback replaces the items.
    field->setSuggestionsCallback([](const QString& q) { return QStringList{q + "1", q + "2"}; });
    QTest::keyClicks(field, "x");
    QTRY_COMPARE(field->suggestions(), (QStringList{"x1", "x2"}));
}

// A huge text pasted into the field is cut to the longest query before anything is searched with it.
void TestKitVisual::typeAheadBoundsAPastedQuery() {
    auto window = activeWindow(QSize(400, 500));
    auto* field = new TypeAheadField(window.get());
    field->setGeometry(10, 10, 300, 36);
    field->show();
    QList<qsizetype> asked;
    field->setSuggestionsCallback([&](const QString& q) {
        asked << q.size();
        return QStringList{};
    });
    field->setFocus();
    const QString huge = QString("amoxicillin ").repeated(5000);
    QApplication::clipboard()->setText(huge);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), huge.left(TypeAheadField::kMaxQueryLength));
    field->refreshSuggestions();
    QVERIFY(!asked.isEmpty());
    for (qsizetype size : asked)
        QVERIFY(size <= TypeAheadField::kMaxQueryLength);
    // Typed on past the end, it stays cut.
    QTest::keyClicks(field, "more");
    QCOMPARE(field->text().size(), TypeAheadField::kMaxQueryLength);
}

void TestKitVisual::typeAheadNoMatchAndErrors() {
    auto window = activeWindow(QSize(400, 500));
    auto* field = new TypeAheadField(window.get());
    field->setGeometry(10, 10, 300, 36);
    field->show();
    field->setItems({"Amoxicillin"});
    field->setFocus();
    QTest::keyClicks(field, "zzz");
    QTRY_COMPARE(field->suggestionList()->count(), 1);
    QTRY_COMPARE(field->suggestionList()->item(0)->text(), QStringLiteral("No items found!"));
    QListWidgetItem* row = field->suggestionList()->item(0);
    QVERIFY(!(row->flags() & Qt::ItemIsEnabled));
    QVERIFY(field->suggestions().isEmpty());
    // The row cannot be chosen, by click or by keyboard.
    QSignalSpy chosen(field, &TypeAheadField::suggestionSelected);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(chosen.count(), 0);

    field->setSuggestionsCallback([](const QString&) -> QStringList { throw std::runtime_error("boom"); });
    field->refreshSuggestions();
    QCOMPARE(field->suggestionList()->item(0)->text(), QStringLiteral("Error: boom"));

    // A page's model: the same one row in place of its rows, and back to the field's own rows.
    QStringListModel model(QStringList{"Amoxicillin"});
    field->setSuggestionModel(&model, [](const QString&) -> bool { throw std::runtime_error("boom"); });
    field->refreshSuggestions();
    QVERIFY(!field->suggestionList());
    const QModelIndex shown = field->suggestionView()->model()->index(0, 0);
    QCOMPARE(shown.data().toString(), QStringLiteral("Error: boom"));
    QVERIFY(!(shown.flags() & Qt::ItemIsEnabled));
    QVERIFY(field->suggestions().isEmpty());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(chosen.count(), 0);
    field->setItems({"Amoxicillin"});
    field->refreshSuggestions();
    QVERIFY(field->suggestionList());
    QCOMPARE(field->suggestionList()->item(0)->text(), QStringLiteral("No items found!"));
}

void TestKitVisual::typeAheadCards() {
    auto window = activeWindow(QSize(400, 500));
    auto* field = new TypeAheadField(window.get());
    field->setGeometry(10, 10, 300, 36);
    field->show();
    field->setSuggestionRowsCallback([](const QString&) {
        return TypeAheadField::SuggestionRows{{"Amoxicillin", "Ampicillin"}, {"", "Penicillin"}};
    });
    field->setSuggestionCards(true);
    QStringList copied;
    field->setRowAction(
        {Icons::material("content_copy"), "Copy", [&](int, const QString& s) { copied << s; }, {}});
    field->setFocus();
    QTRY_COMPARE(field->suggestions().size(), 2);
    QListWidget* list = field->suggestionList();
    // The card holds the row action's icon, and a tap on it runs the action.
    QVERIFY(!list->item(0)->icon().isNull());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, field->rowActionRect(0).center());
    QCOMPARE(copied, QStringList{"Amoxicillin"});
    // Each row is a card of the card colour in a margin of the list's own colour, and a row with a
    // subtitle is taller; choosing works as on plain rows.
    const QRect first = list->visualItemRect(list->item(0));
    QVERIFY(list->visualItemRect(list->item(1)).height() > first.height());
    const QImage shot = list->viewport()->grab().toImage();
    const QColor card = shot.pixelColor(first.center().x() + 40, first.center().y()); // right of the text
    QCOMPARE(card.rgb(), Theme::current().card.rgb());
    // The margin round a card is the list's own colour: it tells the card apart wherever the two differ.
    const QColor corner = shot.pixelColor(first.left() + 1, first.top() + 1);
    const QColor listColour = list->viewport()->palette().color(list->viewport()->backgroundRole());
    QVERIFY(corner.rgb() != Theme::current().card.rgb() || listColour.rgb() == Theme::current().card.rgb());
    QSignalSpy chosen(field, &TypeAheadField::suggestionSelected);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("Ampicillin"));
}

void TestKitVisual::labelsShowTextAsItStands() {
    installPlainTextLabels();
    auto window = activeWindow(QSize(400, 300));
    auto* data = new QLabel(QStringLiteral("<b>Bold</b> <img src=\"x.png\">"), window.get());
    auto* styled = new QLabel(window.get());
    styled->setTextFormat(Qt::RichText);
    styled->setText(QStringLiteral("<b>%1</b>").arg(QStringLiteral("<i>x</i>").toHtmlEscaped()));
    data->show();
    styled->show();
    // Left at the default, a label shows its text as it stands; one that asked for styling keeps it.
    QCOMPARE(data->textFormat(), Qt::PlainText);
    QVERIFY(!drawsMarkup(data));
    QCOMPARE(styled->textFormat(), Qt::RichText);
    QVERIFY(drawsMarkup(styled));
    // A label created on a shown window, its text set afterwards, is plain too.
    auto* later = new QLabel(window.get());
    later->show();
    later->setText(QStringLiteral("<font color=red>X</font>"));
    QVERIFY(!drawsMarkup(later));
    // Tool tips are labels as well.
    QToolTip::showText(window->mapToGlobal(QPoint(10, 10)), QStringLiteral("<b>tip</b>"), window.get());
    QLabel* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            tip = qobject_cast<QLabel*>(w);
    QVERIFY(tip);
    QVERIFY(!drawsMarkup(tip));
    QToolTip::hideText();
}

void TestKitVisual::typeAheadKeyboard() {
    auto window = activeWindow(QSize(400, 500));
    auto* field = new TypeAheadField(window.get());
    field->setGeometry(10, 10, 300, 36);
    field->show();
    field->setItems({"Amoxicillin", "Ampicillin", "Azithromycin"});
    QSignalSpy chosen(field, &TypeAheadField::suggestionSelected);
    field->setFocus();
    QTest::keyClicks(field, "a");
    QTRY_COMPARE(field->suggestions().size(), 3);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down); // stays on the last row
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("Ampicillin"));
    QCOMPARE(field->text(), QStringLiteral("a")); // choosing leaves the text alone
    QVERIFY(!field->isPopupVisible());

    QTest::keyClick(field, Qt::Key_Down); // reopens
    QVERIFY(field->isPopupVisible());
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!field->isPopupVisible());

    // A click on a row chooses it too.
    QTest::keyClick(field, Qt::Key_Down);
    QListWidget* list = field->suggestionList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toString(), QStringLiteral("Azithromycin"));

    // Enter with no row highlighted chooses the first suggestion, also right after typing, before the
    // list's delay has passed, and with the list closed.
    field->clear();
    QTest::keyClicks(field, "az");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(chosen.count(), 3);
    QCOMPARE(chosen.at(2).at(0).toString(), QStringLiteral("Azithromycin"));
    QVERIFY(!field->isPopupVisible());
    field->clear();
    QTest::keyClicks(field, "am");
    QTRY_COMPARE(field->suggestions().size(), 2);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(chosen.at(3).at(0).toString(), QStringLiteral("Amoxicillin"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(chosen.count(), 5);
    // Nothing matches: Enter chooses nothing.
    QTest::keyClicks(field, "zz");
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(chosen.count(), 5);
}

void TestKitVisual::flowLayoutWraps() {
    QWidget box;
    auto* flow = new FlowLayout(&box, 10, 6);
    QList<QWidget*> items;
    for (int i = 0; i < 5; ++i) {
        auto* w = new QWidget;
        w->setFixedSize(60, 30);
        flow->addWidget(w);
        items.append(w);
    }
    auto* wide = new QWidget;
    wide->setFixedSize(300, 20);
    flow->addWidget(wide);

    // 60 + 10 + 60 + 10 + 60 = 200: three a row exactly.
    flow->setGeometry(QRect(0, 0, 200, 500));
    QCOMPARE(items[2]->geometry(), QRect(140, 0, 60, 30));
    QCOMPARE(items[3]->geometry(), QRect(0, 36, 60, 30));
    QCOMPARE(items[4]->geometry(), QRect(70, 36, 60, 30));
    // Wider than the row: a row of its own, cut to the width.
    QCOMPARE(wide->geometry().topLeft(), QPoint(0, 72));
    QCOMPARE(flow->heightForWidth(200), 92);

    flow->setGeometry(QRect(0, 0, 199, 500));
    QCOMPARE(items[2]->geometry().topLeft(), QPoint(0, 36));
    QCOMPARE(flow->heightForWidth(199), 30 + 6 + 30 + 6 + 30 + 6 + 20);

    // Hidden items take no place.
    items[0]->hide();
    flow->setGeometry(QRect(0, 0, 200, 500));
    QCOMPARE(items[1]->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(items[3]->geometry().topLeft(), QPoint(140, 0));
    QCOMPARE(items[4]->geometry().topLeft(), QPoint(0, 36));
}

void TestKitVisual::processorRenderersAreKnown_data() {
    QTest::addColumn<QByteArray>("renderer");
    QTest::addColumn<bool>("processor");
    QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
    QTest::newRow("softpipe") << QByteArray("softpipe") << true;
    QTest::newRow("classic swrast") << QByteArray("Software Rasterizer") << true;
    QTest::newRow("swiftshader") << QByteArray("Google SwiftShader") << true;
    // A GPU driver built with LLVM names it too.
    QTest::newRow("radeon") << QByteArray("AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.42)") << false;
    QTest::newRow("intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
    QTest::newRow("nvidia") << QByteArray("NVIDIA GeForce GTX 1060/PCIe/SSE2") << false;
    QTest::newRow("virgl") << QByteArray("virgl (AMD Radeon)") << false;
    QTest::newRow("none") << QByteArray() << false;
}

void TestKitVisual::processorRenderersAreKnown() {
    QFETCH(QByteArray, renderer);
    QFETCH(bool, processor);
    QCOMPARE(isProcessorRenderer(renderer), processor);
}

QTEST_MAIN(TestKitVisual)
// The shadow put together from pieces looks like the one painted layer by layer: the same pixels on
// a clear ground, and within rounding on a filled one, for boxes of every kind the pages raise (a
// moved painter, a fading shadow, square corners, a box too small for the pieces).
void TestKitVisual::shadowPiecesMatchTheLayers_data() {
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<int>("level");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<bool>("smooth"); // a painter that scales pictures smoothly (and antialiases)
    QTest::newRow("card") << QRectF(20, 30, 600, 90) << 15.0 << 4 << 1.0 << QPoint() << false;
    QTest::newRow("small button") << QRectF(21, 33, 400, 57) << 12.0 << 2 << 1.0 << QPoint(3, 7) << false;
    QTest::newRow("dialog") << QRectF(10, 10, 300, 300) << 8.0 << 8 << 1.0 << QPoint() << false;
    QTest::newRow("fading") << QRectF(40, 40, 200, 80) << 16.0 << 4 << 0.37 << QPoint() << false;
    QTest::newRow("square corners") << QRectF(30, 30, 500, 64) << 0.0 << 4 << 1.0 << QPoint() << false;
    QTest::newRow("smaller than the pieces")
        << QRectF(5, 5, 100, 40) << 20.0 << 1 << 0.5 << QPoint() << false;
    QTest::newRow("smooth painter") << QRectF(20, 30, 600, 90) << 15.0 << 4 << 1.0 << QPoint(2, 1) << true;
    QTest::newRow("off whole pixels") << QRectF(5.5, 5.25, 300, 90) << 10.0 << 4 << 1.0 << QPoint() << false;
}

void TestKitVisual::shadowPiecesMatchTheLayers() {
    QFETCH(QRectF, box);
    QFETCH(qreal, radius);
    QFETCH(int, level);
    QFETCH(qreal, opacity);
    QFETCH(QPoint, moved);
    QFETCH(bool, smooth);
    const QPainter::RenderHints hints =
        smooth ? QPainter::Antialiasing | QPainter::SmoothPixmapTransform : QPainter::RenderHints();
    for (const QColor ground : {QColor(Qt::transparent), QColor(40, 90, 200)}) {
        QImage layered(720, 420, QImage::Format_ARGB32_Premultiplied);
        layered.fill(ground);
        QImage pieced = layered;
        {
            QPainter p(&layered);
            p.translate(moved);
            Elevation::paintLayers(p, box, radius, level, opacity);
        }
        for (int twice = 0; twice < 2; ++twice) { // the second time from the pieces kept
            QImage again = pieced;
            {
                QPainter p(&again);
                p.setRenderHints(hints);
                const QPainter::RenderHints before = p.renderHints();
                p.translate(moved);
                Elevation::paint(p, box, radius, level, opacity);
                QCOMPARE(p.renderHints(), before); // the painter is left as it was
            }
            int worst = 0;
            for (int y = 0; y < layered.height(); ++y)
                for (int x = 0; x < layered.width(); ++x) {
                    const QRgb a = layered.pixel(x, y), b = again.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            QVERIFY2(worst <= (ground.alpha() == 0 ? 1 : 3), qPrintable(QString::number(worst)));
        }
    }
}

#include "tst_kitvisual.moc"
