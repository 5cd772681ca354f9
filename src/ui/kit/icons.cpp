#include "ui/kit/icons.h"

#include "materialcodepoints.h"
#include "ui/kit/glyphiconengine.h"
#include "ui/kit/resourcedata.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace tolvanex {

namespace {

enum Face { Material, Solid, Regular, Brands, FaceCount };

// Glyph outlines come from this size and are scaled; any size works, a large one keeps hinting out.
constexpr qreal kDesignSize = 256;

const char* resourceOf(Face face) {
    switch (face) {
    case Material:
        return ":/fonts/MaterialIcons-Regular.ttf";
    case Solid:
        return ":/fonts/fa-solid-900.ttf";
    case Regular:
        return ":/fonts/fa-regular-400.ttf";
    default:
        return ":/fonts/fa-brands-400.ttf";
    }
}

Face faceOf(FaStyle style) {
    switch (style) {
    case FaSolid:
        return Solid;
    case FaRegular:
        return Regular;
    default:
        return Brands;
    }
}

QByteArray fontData(Face face) {
    static QByteArray data[FaceCount];
    if (data[face].isEmpty()) {
        data[face] = resourceData(QString::fromLatin1(resourceOf(face)));
        if (data[face].isEmpty())
            qWarning("Icon font %s is missing from the resources", resourceOf(face));
    }
    return data[face];
}

const QRawFont& rawFont(Face face) {
    static QRawFont fonts[FaceCount];
    if (!fonts[face].isValid()) {
        const QByteArray data = fontData(face);
        if (!data.isEmpty())
            fonts[face].loadFromData(data, kDesignSize, QFont::PreferNoHinting);
    }
    return fonts[face];
}

// Registers the font with the font database once and returns its family.
QString family(Face face) {
    static QString families[FaceCount];
    static bool tried[FaceCount] = {};
    if (!tried[face]) {
        tried[face] = true;
        const int id = QFontDatabase::addApplicationFontFromData(fontData(face));
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        families[face] = names.value(0);
    }
    return families[face];
}

QIcon makeGlyphIcon(Face face, char32_t codepoint, const QColor& color, int size, const QString& what) {
    const QRawFont& font = rawFont(face);
    if (!font.isValid() || codepoint == 0 || !font.supportsCharacter(uint(codepoint))) {
        qWarning("No icon for %s", qPrintable(what));
        return {};
    }
    const QString text = QString::fromUcs4(&codepoint, 1);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    if (glyphs.isEmpty() || glyphs.first() == 0) {
        qWarning("No icon for %s", qPrintable(what));
        return {};
    }
    return QIcon(new GlyphIconEngine(font, glyphs.first(), color, size, face == Material));
}

// The icons made so far on the UI thread, by glyph, colour and size: the same icon asked for again (a
// tab's, a row's heart) is the same QIcon, whose engine keeps the pixmaps it has painted, so a picture is
// drawn once per size instead of at every call. Pixmaps belong to the UI thread; anywhere else an icon
// is made afresh.
QIcon glyphIcon(Face face, char32_t codepoint, const QColor& color, int size, const QString& what) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return makeGlyphIcon(face, codepoint, color, size, what);
    struct Key {
        int face;
        char32_t codepoint;
        bool colored;
        QRgb rgba;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return qHashMulti(0, k.face, uint(k.codepoint), k.colored, k.rgba, k.size);
        }
    };
    static std::unordered_map<Key, QIcon, KeyHash> made;
    static const bool cleared = [] { // the pixmaps go with the application, not at the program's exit
        qAddPostRoutine([] { made.clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    constexpr size_t kKept = 512; // far more than the program's distinct icons; a bound all the same
    const Key key{int(face), codepoint, color.isValid(), color.isValid() ? color.rgba() : 0, size};
    if (auto it = made.find(key); it != made.end())
        return it->second;
    QIcon icon = makeGlyphIcon(face, codepoint, color, size, what);
    if (icon.isNull())
        return icon;
    if (made.size() >= kKept)
        made.clear();
    made.emplace(key, icon);
    return icon;
}

QPixmap pixmapOf(const QIcon& icon, int size, qreal dpr) {
    if (icon.isNull())
        return {};
    return icon.pixmap(QSize(size, size), dpr);
}

} // namespace

char32_t Icons::materialCodepoint(const QString& name) {
    const QByteArray key = name.toLatin1();
    const auto* begin = materialcodepoints::entries;
    const auto* end = begin + materialcodepoints::count;
    const auto* it =
        std::lower_bound(begin, end, key, [](const materialcodepoints::Entry& e, const QByteArray& k) {
            return std::strcmp(e.name, k.constData()) < 0;
        });
    return it != end && key == it->name ? it->codepoint : 0;
}

QIcon Icons::material(const QString& name, const QColor& color, int size) {
    return glyphIcon(Material, materialCodepoint(name), color, size,
                     QStringLiteral("material icon \"%1\"").arg(name));
}

QIcon Icons::fontAwesome(FaStyle style, char32_t codepoint, const QColor& color, int size) {
    return glyphIcon(faceOf(style), codepoint, color, size,
                     QStringLiteral("Font Awesome glyph U+%1").arg(uint(codepoint), 4, 16, QLatin1Char('0')));
}

QPixmap Icons::materialPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    return pixmapOf(material(name, color, size), size, devicePixelRatio);
}

QPixmap Icons::fontAwesomePixmap(FaStyle style, char32_t codepoint, int size, const QColor& color,
                                 qreal devicePixelRatio) {
    return pixmapOf(fontAwesome(style, codepoint, color, size), size, devicePixelRatio);
}

QFont Icons::materialFont(int pixelSize) {
    QFont font(family(Material));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFont Icons::fontAwesomeFont(FaStyle style, int pixelSize) {
    QFont font(family(faceOf(style)));
    font.setPixelSize(pixelSize);
    // Solid and regular share one family and differ by weight.
    font.setWeight(style == FaSolid ? QFont::Black : QFont::Normal);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace tolvanex
