#pragma once

// The mind-map package: one JSON object whose members are the mind maps, the title as the key and the
// picture as a Base64 text as the value, in the order the mind-map page lists them. The repository
// serves it as an encrypted data file; the manager keeps it decrypted in <documents>/mindmaps.

#include "core/json/jsonutil.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

// One mind map: its title and its encoded picture.
struct ImageFile {
    QString title;
    QByteArray bytes;
};
using ImageFileList = QList<ImageFile>;

namespace mindmaps {

QString folder();           // <documents>/mindmaps
QString packagePath();      // <documents>/mindmaps/merged_texts.json
QString downloadPath();     // <documents>/mindmaps/temp_merged_texts.json
QString remoteConfigCopy(); // <documents>/set.json, the manager's copy of the remote configuration

// The mind-map page's favourites, in <documents>/favorites; the values are empty texts.
inline constexpr char kFavouritesFile[] = "favoritemindmapsbs.json";

// The address of the repository's set.json through its web form: the data repository's web address
// followed by "/raw/refs/heads/main/set.json?download=".
QUrl remoteConfigUrl();

// The package address in a fetched set.json body: its member "mindmaps" when that is a text. Nothing for
// a body that is not a JSON object, a missing member or one of another type.
std::optional<QString> packageAddressFrom(QByteArrayView configBody);

// Only an https address with a host, or a plain http address of this machine (the sample repository
// serves on the loopback), may be fetched: a file:, ftp: or other address would turn the downloaded
// configuration into a way to read local files or to fetch the package without transport security.
bool isAllowedPackageUrl(const QUrl& url);

// The whole package text parsed; throws JsonError when it is not JSON or not an object.
Json parsePackage(QByteArrayView text);

// One member decoded into a mind map; throws JsonError when the value is not a Base64 text.
ImageFile decodeMember(const std::string& key, const Json& value);

// One member as the package holds it: the title and the picture's text, none when the value is not a
// text.
struct PackageMember {
    std::string title;
    std::optional<std::string> picture;
};
// The whole package text read into its members, in the package's order (a title listed twice: in its
// first place, with its last value), as parsePackage reads it. Throws JsonError as parsePackage does.
std::vector<PackageMember> readPackage(QByteArrayView text);
// The same reading, member by member, without copies: the title and the picture's text (none when the
// value is not a text). The one reading of a package: the page's (readPackage) and the manager's check.
void forEachPackageMember(
    QByteArrayView text, const std::function<void(std::string_view, std::optional<std::string_view>)>& visit);
// As decodeMember; the picture's text is released once decoded.
ImageFile decodeMember(PackageMember& member);

} // namespace mindmaps

// What the background decryption of a downloaded package receives: the downloaded text and the Base64
// texts of the data-file key and IV.
struct DecryptionParams {
    QByteArray text;
    QString key;
    QString iv;
};

// The downloaded text decrypted as an encrypted data file; throws DecryptError. Safe on a worker.
QByteArray performDecryption(const DecryptionParams& params);

// The manager's check of a downloaded file: it decrypts and its plain text parses as a mind-map package
// (one JSON object). Returns the plain text to store; throws DecryptError or JsonError. Safe on a worker.
QByteArray checkMindmapPackage(const DecryptionParams& params);

// The same check in the form of the data-file managers' validation hook: a downloaded file is whole when
// it decrypts with the settings' key and IV and holds a package. Safe on a worker.
bool isMindmapPackageFile(const QByteArray& bytes, QString* error);

} // namespace tolvanex
