/*
 * Makes pseudo-random drug records from fixed word lists and stores them enciphered in a temporary
 * file for benchmarks to load. One generator, seeded per data set, is passed by reference through
 * every pick and price, so each value depends on all the draws before it. The records are dumped
 * to JSON, enciphered with the configured key and IV, and written once for each count. Later
 * requests for that count get the remembered path. Adding, removing or moving a draw, or changing
 * the length of a list, changes the data for the same seed and makes timings harder to compare.
 */
#include "drugdataset.h"

#include "core/config/appconfig.h"
#include "core/storage/statefile.h"
#include "tools/encrypt-asset/encipher.h"

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

namespace tolvanex::bench {

namespace {

const char* const tradeStems[] = {
    "Panadol",   "Adol",      "Abimol",    "Cetal",      "Brufen",       "Cataflam",  "Voltaren",
    "Olfen",     "Augmentin", "Hibiotic",  "Megamox",    "Curam",        "Amoxil",    "Flumox",
    "Zithromax", "Xithrone",  "Ciprobay",  "Ciprofar",   "Tavanic",      "Flagyl",    "Antinal",
    "Nexium",    "Controloc", "Omez",      "Glucophage", "Cidophage",    "Amaryl",    "Januvia",
    "Concor",    "Tenormin",  "Lipitor",   "Ator",       "Crestor",      "Telfast",   "Claritine",
    "Zyrtec",    "Otrivin",   "Congestal", "Comtrex",    "Rhinofen",     "Strepsils", "Milga",
    "Neurobion", "Depovit",   "Ferrotron", "Haemojet",   "Motilium",     "Buscopan",  "Spasmo-Digestin",
    "Disflatyl", "Fucidin",   "Betaderm",  "Daktarin",   "Kenacomb",     "Ketofan",   "Farcolin",
    "Kapron",    "Dolo-D",    "Panthenol", "Mucosta",    "Co-Amoxiclav", "Vitacid C", "Omega-3 Plus"};
// The empty string stands three times among twelve entries, so about a quarter of the names get no
// suffix. The others carry their own leading space, which lets the caller append any of them
// directly without leaving a double space when the suffix is empty.
const char* const nameSuffixes[] = {"",       "",         "",    " Extra",  " Plus",       " Forte",
                                    " Night", " Advance", " Sr", " Junior", " Cold & Flu", " XR"};
const char* const forms[] = {"500mg 20 f.c. tabs",
                             "1gm 14 f.c. tab",
                             "250mg/5ml susp. 100ml",
                             "syrup 120ml",
                             "100mg 10 supp.",
                             "1.2gm vial",
                             "3 amp.",
                             "cream 30gm",
                             "oint. 15gm",
                             "drops 15ml",
                             "eff. sachets",
                             "20 caps.",
                             "75mg 30 tabs",
                             "nasal spray 10ml",
                             "oral drops 30ml"};
// Holds single substances and mixtures joined with a plus sign. One pair appears both with a plus
// and with only a space, so code that splits on the plus sees the same mixture as two parts in one
// record and as one part in another.
const char* const ingredients[] = {"Paracetamol",
                                   "Paracetamol+Caffeine",
                                   "Paracetamol+Pseudoephedrine+Chlorpheniramine",
                                   "Ibuprofen",
                                   "Diclofenac Potassium",
                                   "Diclofenac Sodium",
                                   "Amoxicillin Clavulanic Acid",
                                   "Amoxicillin+Clavulanic Acid",
                                   "Amoxicillin",
                                   "Azithromycin",
                                   "Ciprofloxacin",
                                   "Levofloxacin",
                                   "Metronidazole",
                                   "Nifuroxazide",
                                   "Esomeprazole",
                                   "Pantoprazole",
                                   "Omeprazole",
                                   "Metformin Hydrochloride",
                                   "Glimepiride",
                                   "Sitagliptin",
                                   "Bisoprolol Fumarate",
                                   "Atenolol",
                                   "Atorvastatin",
                                   "Rosuvastatin",
                                   "Fexofenadine",
                                   "Loratadine",
                                   "Cetirizine",
                                   "Xylometazoline",
                                   "Vitamin B1+B6+B12",
                                   "Cyanocobalamin",
                                   "Ferrous Sulphate",
                                   "Domperidone",
                                   "Hyoscine Butylbromide",
                                   "Dimethicone",
                                   "Fusidic Acid",
                                   "Betamethasone",
                                   "Miconazole",
                                   "Ketotifen",
                                   "Rebamipide",
                                   "Dexpanthenol",
                                   "Omega-3 Fatty Acids",
                                   "Ascorbic Acid"};
// One company is listed twice, by its short name and by a long name with the short one in
// brackets, so a search for the short name matches both spellings.
const char* const companies[] = {"GlaxoSmithKline",
                                 "Pharco",
                                 "EIPICO",
                                 "Novartis",
                                 "Pfizer",
                                 "Amoun",
                                 "Sedico",
                                 "Minapharm",
                                 "Hikma",
                                 "Eva Pharma",
                                 "Global Napi",
                                 "Sanofi Aventis",
                                 "Marcyrl",
                                 "Memphis",
                                 "Kahira",
                                 "Multi-Apex",
                                 "October Pharma",
                                 "Pharaonia",
                                 "Sigma",
                                 "Delta Pharma",
                                 "Egyptian Int. Pharm. Ind. (EIPICO)",
                                 "Alexandria Co.",
                                 "Misr Co. for Pharm. Ind.",
                                 "Nile Co.",
                                 "Bayer",
                                 "AstraZeneca",
                                 "Merck (MSD)",
                                 "Abbott",
                                 "Servier",
                                 "Julphar"};
const char* const categories[] = {"analgesic",
                                  "antipyretic",
                                  "NSAID",
                                  "antibiotic",
                                  "antiprotozoal",
                                  "antidiarrheal",
                                  "PPI",
                                  "antidiabetic",
                                  "beta blocker",
                                  "statin",
                                  "antihistamine",
                                  "decongestant",
                                  "cough & cold",
                                  "vitamin",
                                  "iron supplement",
                                  "antiemetic",
                                  "antispasmodic",
                                  "antiflatulent",
                                  "topical antibiotic",
                                  "corticosteroid",
                                  "antifungal",
                                  "mast cell stabilizer",
                                  "gastroprotective",
                                  "dermatological"};

// Takes the array by reference so that its length N is deduced. Entries can be added to a list
// without touching a count elsewhere, but a pointer will not compile here. Each call uses exactly
// one draw.
template <class T, size_t N> const char* pick(std::mt19937& rng, const T (&list)[N]) {
    return list[rng() % N];
}

// Draws an amount from 250 to 60249 piasters, then one of three JSON types for it, so readers of
// Price have to cope with all of them. For 12345 the first case gives the number 123.45, and the
// second the integer 123, dropping the rest. The third gives a string; 12300 becomes "123" there,
// with no decimal point.
Json price(std::mt19937& rng) {
    const int piasters = int(rng() % 60000) + 250;
    switch (rng() % 3) {
    case 0:
        return Json(double(piasters) / 100.0);
    case 1:
        return Json(piasters / 100);
    default: {
        const std::string whole = std::to_string(piasters / 100);
        const int cents = piasters % 100;
        return Json(cents == 0 ? whole : whole + "." + std::to_string(cents));
    }
    }
}

// The key and IV are kept as base64 text in the configuration, while the cipher call is given
// their raw bytes.
QByteArray decodedSetting(const QString& base64Text) {
    return QByteArray::fromBase64(base64Text.toLatin1());
}

} // namespace

// The same count and seed give the same records within one build. A count of zero gives an empty
// array. The count must not be negative, because the cast to size_t below would turn it into a
// huge reservation.
Json generateDrugRecords(int count, uint32_t seed) {
    std::mt19937 rng(seed);
    Json records = Json::array();
    // Json has no reserve of its own, so this reaches the array it holds. That works only because
    // records was just created as an array; get_ref throws on any other type.
    records.get_ref<Json::array_t&>().reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Json r = Json::object();
        // A suffix of " Extra" and a form of "20 caps." give the stem followed by " Extra 20
        // caps.". With 63 stems, 10 different suffixes and 15 forms there are at most 9450 names,
        // so larger sets must repeat some. Ingredient, company and category are drawn
        // independently and need not fit the name.
        r["Name"] = std::string(pick(rng, tradeStems)) + pick(rng, nameSuffixes) + " " + pick(rng, forms);
        r["Active_Ingredient"] = pick(rng, ingredients);
        r["Company"] = pick(rng, companies);
        r["Category"] = pick(rng, categories);
        r["Price"] = price(rng);
        records.push_back(std::move(r));
    }
    return records;
}

QString encryptedDataSetFile(int count) {
    // Static, so the folder and the files in it stay until the process ends and paths returned
    // earlier remain usable. If the folder cannot be created, it stays invalid and every call
    // throws.
    static QTemporaryDir dir;
    // Maps a count to its finished file. Nothing locks this map, so calls must not overlap on
    // different threads.
    static std::map<int, QString> written;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder for the data set");
    if (const auto it = written.find(count); it != written.end())
        return it->second;

    const AppConfig& config = AppConfig::current();
    // No seed is passed, so the contents depend on the count alone, which is why the count is
    // enough as the key of the map and in the file name.
    const QByteArray plain = json::dump(generateDrugRecords(count));
    const QByteArray text =
        tools::encipherToBase64(plain, decodedSetting(config.dataKey), decodedSetting(config.dataIv));
    const QString path = dir.filePath(QStringLiteral("drugs_%1.json").arg(count));
    if (!statefile::write(path, text))
        throw std::runtime_error("the data set could not be written");
    // Recorded only after the write has succeeded. A failed write throws before this point, so the
    // next call with that count generates and writes the set again instead of returning a bad
    // path.
    written.emplace(count, path);
    return path;
}

} // namespace tolvanex::bench
