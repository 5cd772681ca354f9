// Writes a sample product leaflet: three A4 pages with the product's name, the usual leaflet sections in
// placeholder words and a page number, so a viewer's page moves, zoom and rotation can be seen.
//
//   make-leaflet <output.pdf> <product name>

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

// Lays out the pages with a QPainter on a QPdfWriter, moving y down by a fixed step after each
// heading and by the measured height of each paragraph. The painter is declared after the writer,
// so on return it is destroyed first and ends the document while the writer still exists. Returns
// 2 for wrong arguments and 1 when painting cannot start.
int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when it is built. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-leaflet <output.pdf> <product name>\n");
        return 2;
    }
    const QString product = QString::fromLocal8Bit(argv[2]);
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one unit is one point, and the pixel font sizes and offsets below rely
    // on that.
    writer.setResolution(72);
    writer.setTitle(product + QStringLiteral(" - package leaflet"));
    writer.setCreator(QStringLiteral("Tolvanex sample data"));
    QPainter p(&writer);
    // The painter's constructor already tries to begin, so a file that cannot be opened shows up
    // here.
    if (!p.isActive()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const QStringList sections = {
        QStringLiteral("1. What this medicine is and what it is used for"),
        QStringLiteral("2. What you need to know before you take it"),
        QStringLiteral("3. How to take it"),
        QStringLiteral("4. Possible side effects"),
        QStringLiteral("5. How to store it"),
        QStringLiteral("6. Contents of the pack and other information"),
    };
    const QString filler = QStringLiteral(
        "This leaflet is a sample made for the development of Tolvanex. It is not the registered leaflet "
        "of this product and must not be used to take, prescribe or dispense any medicine. Read the "
        "leaflet that comes in the pack and ask your doctor or pharmacist.");
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    const int pages = 3;
    for (int n = 0; n < pages; ++n) {
        // Painting starts on a first page, so only the later ones are added.
        if (n)
            writer.newPage();
        p.fillRect(QRect(0, 0, page.width(), 70), QColor(0x1E, 0x5A, 0x8C));
        QFont title(QStringLiteral("DejaVu Sans"));
        title.setPixelSize(24);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRect(24, 0, page.width() - 48, 70), Qt::AlignVCenter | Qt::AlignLeft, product);
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPixelSize(12);
        QFont heading = body;
        heading.setPixelSize(15);
        heading.setBold(true);
        int y = 100;
        for (int s = 0; s < 2; ++s) {
            p.setFont(heading);
            p.setPen(QColor(0x1E, 0x5A, 0x8C));
            // Page 0 takes entries 0 and 1, page 2 takes 4 and 5. The remainder starts the list
            // again if pages is raised.
            p.drawText(QRect(32, y, page.width() - 64, 24), Qt::AlignLeft,
                       sections[(n * 2 + s) % sections.size()]);
            y += 30;
            p.setFont(body);
            p.setPen(Qt::black);
            for (int para = 0; para < 4; ++para) {
                const QRect box(32, y, page.width() - 64, 300);
                // Measures with the painter's current font, so body must be set before. The 300 is
                // only room to wrap in; y moves by the height really used.
                const QRect used = p.boundingRect(box, Qt::TextWordWrap, filler);
                p.drawText(box, Qt::TextWordWrap, filler);
                y += used.height() + 10;
            }
            y += 14;
        }
        p.setFont(body);
        p.setPen(Qt::darkGray);
        p.drawText(QRect(0, page.height() - 40, page.width(), 20), Qt::AlignCenter,
                   QStringLiteral("Page %1 of %2").arg(n + 1).arg(pages));
    }
    return 0;
}
