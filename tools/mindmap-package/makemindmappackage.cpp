// Draws the sample mind maps of the data repository: each a central topic with coloured branches and
// their points, as PNG, and writes the plain package (a JSON object of title -> Base64 picture, in the
// order below). The pictures are drawn here from our own notes; they are samples, not clinical reference.
//
//   make-mindmap-package <output file>
//   make-mindmap-package --placeholder <png file>   (the page's placeholder picture, committed as an asset)

#include "core/json/jsonutil.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Turns a built-in table of titles, branches and points into pictures and collects them in one
// JSON file. For each map, draw picks a canvas width, spreads the branches over a right and a left
// column and paints with curve and box. Lines are painted before the boxes they join, so the boxes
// cover the line ends. Text is measured with the same fonts it is painted in, which needs the
// QGuiApplication that main creates first. The placeholder mode skips the table and the package
// and saves a single picture.
struct Branch {
    QString label;
    QStringList points;
};

// The order of the branches matters: it decides the side, the place in the column and the colour
// of each. The title is painted in the middle and is also the picture's key in the package, so no
// two maps may share one.
struct MindMap {
    QString title;
    std::vector<Branch> branches;
};

const std::vector<MindMap>& maps() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Each entry is a title followed by its branches, and each branch is a label followed
    // by its points.
    static const std::vector<MindMap> all = {
        {"Cardiology: Heart Failure",
         {{"Causes", {"Ischemic heart disease", "Hypertension", "Valvular disease", "Cardiomyopathy"}},
          {"Symptoms", {"Dyspnea", "Orthopnea", "Paroxysmal nocturnal dyspnea", "Fatigue"}},
          {"Signs", {"Raised JVP", "Basal crackles", "S3 gallop", "Pitting ankle edema"}},
          {"Investigations", {"BNP / NT-proBNP", "ECG", "Echocardiogram (EF)", "Chest x-ray"}},
          {"Treatment",
           {"ACE inhibitor or ARB", "Beta-blocker", "Mineralocorticoid antagonist", "SGLT2 inhibitor",
            "Loop diuretic for congestion"}}}},
        {"Hypertension Management",
         {{"Lifestyle", {"Salt under 5 g a day", "Weight loss", "Regular exercise", "Limit alcohol"}},
          {"First-line drugs", {"ACE inhibitor or ARB", "Calcium channel blocker", "Thiazide-like diuretic"}},
          {"Targets", {"Under 140/90 in clinic", "Under 130/80 if tolerated"}},
          {"Target organ damage",
           {"Stroke", "Myocardial infarction", "Chronic kidney disease", "Retinopathy"}},
          {"Secondary causes",
           {"Renal artery stenosis", "Primary hyperaldosteronism", "Pheochromocytoma", "Cushing syndrome"}}}},
        {"Diabetes Mellitus Type 2",
         {{"Diagnosis",
           {"HbA1c 6.5% or more", "Fasting glucose 7.0 mmol/L or more", "2 h OGTT 11.1 mmol/L or more"}},
          {"Treatment",
           {"Metformin", "SGLT2 inhibitor", "GLP-1 receptor agonist", "DPP-4 inhibitor", "Insulin"}},
          {"Microvascular", {"Retinopathy", "Nephropathy", "Neuropathy"}},
          {"Macrovascular", {"Coronary artery disease", "Stroke", "Peripheral arterial disease"}},
          {"Monitoring",
           {"HbA1c every 3 to 6 months", "Urine albumin/creatinine", "Foot examination",
            "Retinal screening"}}}},
        {"Asthma",
         {{"Triggers", {"Viral infections", "Allergens", "Exercise", "Cold air", "NSAIDs"}},
          {"Diagnosis", {"Spirometry with reversibility", "PEFR variability", "FeNO"}},
          {"Relievers", {"Short-acting beta-2 agonist", "ICS-formoterol as needed"}},
          {"Controllers",
           {"Inhaled corticosteroid", "Long-acting beta-2 agonist", "Leukotriene receptor antagonist",
            "Biologics"}},
          {"Acute severe attack",
           {"Oxygen to SpO2 94-98%", "Nebulized salbutamol", "Ipratropium", "Systemic corticosteroid",
            "IV magnesium sulfate"}}}},
        {"Antibiotic Classes",
         {{"Beta-lactams", {"Penicillins", "Cephalosporins", "Carbapenems"}},
          {"Macrolides", {"Azithromycin", "Clarithromycin", "Erythromycin"}},
          {"Aminoglycosides", {"Gentamicin", "Amikacin"}},
          {"Fluoroquinolones", {"Ciprofloxacin", "Levofloxacin"}},
          {"Tetracyclines", {"Doxycycline", "Minocycline"}},
          {"Others", {"Vancomycin", "Metronidazole", "Co-trimoxazole", "Nitrofurantoin"}}}},
        {"Anemia Classification",
         {{"Microcytic (low MCV)",
           {"Iron deficiency", "Thalassemia", "Anemia of chronic disease", "Sideroblastic anemia"}},
          {"Normocytic", {"Acute blood loss", "Chronic kidney disease", "Hemolysis", "Aplastic anemia"}},
          {"Macrocytic (high MCV)",
           {"Vitamin B12 deficiency", "Folate deficiency", "Alcohol", "Liver disease", "Hypothyroidism"}},
          {"First tests", {"CBC and MCV", "Reticulocyte count", "Ferritin", "Blood film"}}}},
        {"Neuroanatomy: Cranial Nerves",
         {{"Sensory", {"I Olfactory: smell", "II Optic: vision", "VIII Vestibulocochlear: hearing, balance"}},
          {"Motor",
           {"III Oculomotor: most eye movements", "IV Trochlear: superior oblique",
            "VI Abducens: lateral rectus", "XI Accessory: trapezius, SCM", "XII Hypoglossal: tongue"}},
          {"Mixed",
           {"V Trigeminal: face sensation, chewing", "VII Facial: facial expression, taste",
            "IX Glossopharyngeal: taste, gag", "X Vagus: palate, larynx, viscera"}}}},
        {"Cardiac Anatomy",
         {{"Chambers", {"Right atrium", "Right ventricle", "Left atrium", "Left ventricle"}},
          {"Valves", {"Tricuspid", "Pulmonary", "Mitral", "Aortic"}},
          {"Coronary arteries", {"Left main", "Left anterior descending", "Circumflex", "Right coronary"}},
          {"Conduction", {"Sinoatrial node", "Atrioventricular node", "Bundle of His", "Purkinje fibers"}}}},
        {"Renal Physiology",
         {{"Glomerulus", {"Filtration about 125 mL/min", "Podocytes and basement membrane"}},
          {"Proximal tubule", {"Reabsorbs glucose, amino acids", "Two thirds of sodium and water"}},
          {"Loop of Henle", {"Countercurrent multiplier", "Na-K-2Cl cotransporter (loop diuretics)"}},
          {"Distal tubule", {"Na-Cl cotransporter (thiazides)", "Calcium reabsorption (PTH)"}},
          {"Collecting duct", {"ADH: aquaporin-2", "Aldosterone: ENaC, potassium secretion"}},
          {"Hormones", {"Renin", "Erythropoietin", "Calcitriol"}}}},
        {"Acute Kidney Injury",
         {{"Prerenal", {"Hypovolemia", "Heart failure", "Sepsis", "NSAIDs and ACE inhibitors"}},
          {"Intrinsic renal", {"Acute tubular necrosis", "Glomerulonephritis", "Interstitial nephritis"}},
          {"Postrenal", {"Prostatic obstruction", "Stones", "Blocked catheter"}},
          {"Investigations", {"Urea, creatinine, potassium", "Urinalysis", "Renal ultrasound"}},
          {"Management",
           {"Fluid balance", "Stop nephrotoxic drugs", "Treat hyperkalemia", "Dialysis if refractory"}}}},
        {"Pediatric Dehydration",
         {{"Assessment", {"No dehydration", "Some dehydration", "Severe dehydration"}},
          {"Warning signs", {"Lethargy", "Sunken eyes", "Slow skin pinch", "Reduced urine output"}},
          {"Oral rehydration", {"Low-osmolarity ORS", "Zinc for 10 to 14 days", "Continue feeding"}},
          {"Intravenous", {"Isotonic fluid bolus for shock", "Replace the deficit", "Maintenance fluids"}},
          {"Monitoring", {"Weight", "Electrolytes", "Urine output"}}}},
        {"Thyroid Disorders",
         {{"Hyperthyroidism",
           {"Graves disease", "Toxic multinodular goiter", "Toxic adenoma", "Thyroiditis"}},
          {"Hypothyroidism", {"Hashimoto thyroiditis", "Iodine deficiency", "After radioiodine or surgery"}},
          {"Tests", {"TSH", "Free T4", "Thyroid antibodies", "Ultrasound of nodules"}},
          {"Treatment",
           {"Levothyroxine", "Carbimazole or methimazole", "Propylthiouracil in early pregnancy",
            "Radioiodine", "Thyroidectomy"}}}},
    };
    return all;
}

// Half of this is 900, which leaves 900 - 560 - 40 = 300 for a point's box; a wider one makes the
// canvas grow.
constexpr int kMinWidth = 1800;
// Fixed, unlike the width. With three branches on a side each has about 366 of height, while five
// points span 4 * 46 = 184 between the first and last centre.
constexpr int kHeight = 1100;
constexpr qreal kBranchOffset = 330; // from the centre to a branch
constexpr qreal kPointOffset = 560;  // from the centre to the near edge of a point
constexpr qreal kMargin = 40;

// Sizes are in pixels, not points, so the layout does not depend on the screen's resolution.
QFont font(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A rounded box with centred text; returns its rectangle.
QRectF box(QPainter& p, QPointF centre, const QString& text, const QFont& f, const QColor& fill,
           const QColor& ink, qreal padding) {
    const QFontMetricsF m(f);
    // The padding counts in full at the left and right but only by half above and below: with 14,
    // the box is 28 wider and 14 higher than the text.
    const QSizeF size(m.horizontalAdvance(text) + 2 * padding, m.height() + padding);
    const QRectF r(centre - QPointF(size.width() / 2, size.height() / 2), size);
    p.setPen(QPen(fill.darker(130), 2));
    p.setBrush(fill);
    // A radius of half the height makes the two ends half circles.
    p.drawRoundedRect(r, size.height() / 2, size.height() / 2);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, text);
    return r;
}

// Both control points lie at the middle x, one at the height of each end, so the line leaves and
// arrives horizontally and bends in between. Ends at the same height give a straight line.
void curve(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width) {
    QPainterPath path(from);
    const qreal midX = (from.x() + to.x()) / 2;
    path.cubicTo(QPointF(midX, from.y()), QPointF(midX, to.y()), to);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // Without this the brush left by an earlier box would fill the area under the curve.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The width box gives a point: the 28 is twice the padding of 14, and the font is the one draw
// passes. Change them together, or the lines no longer end at the edges of the boxes.
qreal pointWidth(const QString& text) {
    return QFontMetricsF(font(20, false)).horizontalAdvance(text) + 28;
}

QImage draw(const MindMap& map) {
    // Wide enough for the longest point on either side.
    qreal widest = 0;
    for (const Branch& b : map.branches) {
        for (const QString& point : b.points)
            widest = std::max(widest, pointWidth(point));
    }
    // Doubled because the centre stays in the middle, even if just one side has the long point. A
    // widest box of 350 gives 2 * (560 + 350 + 40) = 1900.
    const int width = std::max(kMinWidth, int(std::ceil(2 * (kPointOffset + widest + kMargin))));
    QImage img(width, kHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the whole ground must be filled.
    img.fill(QColor(250, 250, 247));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QPointF centre(width / 2.0, kHeight / 2.0);
    const int n = int(map.branches.size());
    // An odd branch goes to the right: of five, 0 to 2 stand on the right and 3 and 4 on the left.
    const int leftCount = n / 2;
    const int rightCount = n - leftCount;
    for (int i = 0; i < n; ++i) {
        const Branch& b = map.branches[size_t(i)];
        const bool right = i < rightCount;
        // Counts from the top again on the left side.
        const int slot = right ? i : i - rightCount;
        const int slots = right ? rightCount : leftCount;
        const qreal side = right ? 1 : -1;
        // The middle of the branch's equal share of the height: two slots give 275 and 825. slots
        // is never 0 here, since a lone branch goes to the right.
        const qreal y = kHeight * (slot + 0.5) / slots;
        const QPointF branchAt(centre.x() + side * kBranchOffset, y);
        // Spreads the hues evenly around the colour circle from 200: five branches get 200, 272,
        // 344, 56 and 128. The outer remainder keeps the hue below 360.
        const QColor hue = QColor::fromHsl((i * 360 / n + 200) % 360, 150, 150);
        curve(p, centre, branchAt, hue, 6);
        // The points, stacked beside their branch.
        const qreal step = 46;
        // Centres the stack on the branch: four points lie at y - 69, y - 23, y + 23 and y + 69.
        const qreal top = y - step * (b.points.size() - 1) / 2.0;
        for (int j = 0; j < b.points.size(); ++j) {
            const qreal textWidth = pointWidth(b.points[j]);
            // Half the box's own width is added, so the near edges of a column line up at
            // kPointOffset however long the texts are.
            const QPointF pointAt(centre.x() + side * (kPointOffset + textWidth / 2), top + j * step);
            // Taking that half width off again ends the line at the near edge of the box.
            curve(p, branchAt, pointAt - QPointF(side * textWidth / 2, 0), hue, 2.5);
            box(p, pointAt, b.points[j], font(20, false), hue.lighter(150), QColor(33, 33, 33), 14);
        }
        // Painted after the points, as their lines start at the middle of this box.
        box(p, branchAt, b.label, font(24, true), hue, Qt::white, 20);
    }
    // Comes last because every branch line starts at the centre and would otherwise cross the
    // title.
    box(p, centre, map.title, font(32, true), QColor(38, 70, 120), Qt::white, 28);
    // Ends painting before the image is handed to the caller.
    p.end();
    return img;
}

// A small mind map without words, in soft greys and blues on a transparent ground.
QImage placeholder() {
    // The alpha channel keeps the ground transparent; the RGB32 format used for the maps has none.
    QImage img(240, 170, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(120, 85);
    const QPointF nodes[] = {{40, 35}, {200, 30}, {35, 135}, {205, 140}, {120, 20}};
    for (const QPointF& n : nodes)
        curve(p, centre, n, QColor(120, 144, 156, 200), 4);
    // A second loop, so that all lines lie beneath the nodes.
    for (const QPointF& n : nodes) {
        p.setPen(QPen(QColor(96, 125, 139), 2));
        p.setBrush(QColor(176, 190, 197));
        p.drawRoundedRect(QRectF(n - QPointF(22, 11), QSizeF(44, 22)), 11, 11);
    }
    p.setBrush(QColor(38, 70, 120));
    p.setPen(QPen(QColor(26, 50, 90), 2));
    p.drawRoundedRect(QRectF(centre - QPointF(42, 20), QSizeF(84, 40)), 20, 20);
    p.end();
    return img;
}

} // namespace

// Returns 0 on success, 1 when a picture cannot be encoded or a file not written, and 2 for wrong
// arguments. All maps are encoded in memory before the output is opened, so a failed encoding
// leaves an existing file as it was.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--placeholder")
        return placeholder().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-mindmap-package <output file>\n");
        return 2;
    }
    tolvanex::Json package = tolvanex::Json::object();
    for (const MindMap& map : maps()) {
        QByteArray png;
        // The buffer writes straight into png, which is new for each map and so starts empty.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!draw(map).save(&buffer, "PNG")) {
            std::fprintf(stderr, "make-mindmap-package: cannot encode %s\n", qPrintable(map.title));
            return 1;
        }
        package[map.title.toStdString()] = png.toBase64().toStdString();
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    const QByteArray text = tolvanex::json::dump(package);
    // The tests run in this order: nothing is written unless the file opened, the size comparison
    // catches a short write, and the flush brings out errors that would otherwise only occur when
    // the file is closed.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush()) {
        std::fprintf(stderr, "make-mindmap-package: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
