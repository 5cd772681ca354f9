#include "core/storage/filereplace.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tolvanex {

namespace {

std::filesystem::path nativeFsPath(const QString& path) {
    const QByteArray utf8 = QDir::toNativeSeparators(path).toUtf8();
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), static_cast<size_t>(utf8.size())));
}

} // namespace

bool replaceFileAtomically(const QString& source, const QString& target, QString* error) {
    std::error_code ec;
    std::filesystem::rename(nativeFsPath(source), nativeFsPath(target), ec);
    if (ec && error)
        *error = QStringLiteral("Cannot replace %1: %2").arg(target, QString::fromLocal8Bit(ec.message()));
    return !ec;
}

Placed placeFileIfAbsent(const QString& source, const QString& target, QString* error) {
    std::error_code ec;
    std::filesystem::create_hard_link(nativeFsPath(source), nativeFsPath(target), ec);
    if (!ec)
        return Placed::Yes;
    if (ec == std::errc::file_exists)
        return Placed::TargetExists;
    if (error)
        *error = QStringLiteral("Cannot create %1: %2").arg(target, QString::fromLocal8Bit(ec.message()));
    return Placed::Failed;
}

bool syncToDisk(QFile& file) {
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

} // namespace tolvanex
