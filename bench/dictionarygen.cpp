/*
 * Builds a JSON array of objects from a fixed seed, then enciphers that same text into a file.
 * Both results are function-local statics, so the work is done on the first call and later calls
 * get the stored text or path. Asking for the file also builds the text if nothing has yet.
 */
#include "dictionarygen.h"

#include "core/config/appconfig.h"
#include "core/json/jsonutil.h"
#include "core/storage/statefile.h"
#include "tools/encrypt-asset/encipher.h"

#include <QTemporaryDir>
#include <random>

namespace tolvanex::bench {

const QByteArray& generatedWordPartsText() {
    static const QByteArray text = [] {
        const char* stems[] = {"cardi",  "hepat",    "nephr", "neur", "gastr", "oste", "arthr",  "derm",
                               "pulmon", "encephal", "my",    "angi", "hemat", "leuk", "thromb", "cyst"};
        const char* endings[] = {"itis", "ectomy", "ology", "megaly", "pathy", "osis", "algia", "scopy"};
        const char* types[] = {"prefix", "suffix", "combining form", "medical term"};
        std::mt19937 random(11);
        Json groups = Json::array();
        Json group = Json::object();
        for (int i = 0; i < kGeneratedWordParts; ++i) {
            const std::string term =
                std::string(stems[random() % 16]) + "o" + endings[random() % 8] + " " + std::to_string(i);
            group[term] = {{"type", types[random() % 4]},
                           {"definition", std::string("condition of the ") + stems[random() % 16] + " with " +
                                              endings[random() % 8] + " number " + std::to_string(i)}};
            // Only a full group is pushed, so kGeneratedWordParts has to stay a multiple of 1000:
            // 20000 gives 20 groups. The number i at the end of each term keeps the keys distinct;
            // a repeated key would overwrite an entry and the group would fill late.
            if (group.size() == 1000) {
                groups.push_back(std::move(group));
                group = Json::object();
            }
        }
        return json::dump(groups);
    }();
    return text;
}

QString encryptedWordPartsFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const AppConfig& c = AppConfig::current();
        const QString file = dir.path() + QStringLiteral("/dict_rps.json");
        statefile::write(file, tools::encipherToBase64(generatedWordPartsText(),
                                                       QByteArray::fromBase64(c.dataKey.toLatin1()),
                                                       QByteArray::fromBase64(c.dataIv.toLatin1())));
        return file;
    }();
    return path;
}

} // namespace tolvanex::bench
