#include "core/storage/filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tolvanex {

namespace {

std::filesystem::path nativeFsPath(const QString& path) {
    const QByteArray utf8 = QDir::toNativeSeparators(path).toUtf8();
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), static_cast<size_t>(utf8.size())));
}

QString errorCodeText(const std::error_code& ec) {
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        if (ec == std::errc::no_space_on_device)
            return kDiskFullText;
    }
    return QString::fromLocal8Bit(ec.message());
}

#ifndef Q_OS_WIN
// Puts the folder's entries on the disk: a rename or link is a change of the folder, which the file's
// own sync does not cover. Best effort: some file systems cannot sync a folder, and the file is in
// place either way.
void syncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

} // namespace

QString systemErrorText(int errorNumber) {
#ifdef EDQUOT
    if (errorNumber == EDQUOT)
        return kDiskFullText;
#endif
    if (errorNumber == ENOSPC)
        return kDiskFullText;
    return qt_error_string(errorNumber);
}

bool replaceFileAtomically(const QString& source, const QString& target, QString* error) {
#ifdef Q_OS_WIN
    // Written through: the call returns once the move itself is on the disk.
    const std::wstring from = nativeFsPath(source).wstring();
    const std::wstring to = nativeFsPath(target).wstring();
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD code = ::GetLastError();
    if (error)
        *error = QStringLiteral("Cannot replace %1: %2")
                     .arg(target, code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL
                                      ? kDiskFullText
                                      : QString::fromLocal8Bit(
                                            std::error_code(int(code), std::system_category()).message()));
    return false;
#else
    std::error_code ec;
    std::filesystem::rename(nativeFsPath(source), nativeFsPath(target), ec);
    if (ec) {
        if (error)
            *error = QStringLiteral("Cannot replace %1: %2").arg(target, errorCodeText(ec));
        return false;
    }
    syncFolderOf(target);
    return true;
#endif
}

Placed placeFileIfAbsent(const QString& source, const QString& target, QString* error) {
    std::error_code ec;
    std::filesystem::create_hard_link(nativeFsPath(source), nativeFsPath(target), ec);
    if (!ec) {
#ifndef Q_OS_WIN
        syncFolderOf(target);
#endif
        return Placed::Yes;
    }
    if (ec == std::errc::file_exists)
        return Placed::TargetExists;
    if (error)
        *error = QStringLiteral("Cannot create %1: %2").arg(target, errorCodeText(ec));
    return Placed::Failed;
}

namespace {

std::function<void()>& syncSeam() {
    static std::function<void()> seam;
    return seam;
}

} // namespace

void setSyncSeam(std::function<void()> seam) {
    syncSeam() = std::move(seam);
}

bool syncToDisk(QFile& file, QString* error) {
    if (syncSeam())
        syncSeam()(); // a slow disk, in the benchmarks
    if (!file.flush()) {
        if (error)
            *error = file.error() == QFileDevice::ResourceError ? kDiskFullText : file.errorString();
        return false;
    }
#ifdef Q_OS_WIN
    if (::_commit(file.handle()) == 0)
        return true;
#else
    if (::fsync(file.handle()) == 0)
        return true;
#endif
    if (error)
        *error = systemErrorText(errno);
    return false;
}

bool writeWhole(QFile& file, QByteArrayView data, QString* error) {
    const char* at = data.data();
    qint64 left = data.size();
#ifdef Q_OS_WIN
    while (left > 0) {
        const qint64 written = file.write(at, left);
        if (written <= 0) {
            if (error)
                *error = file.error() == QFileDevice::ResourceError ? kDiskFullText : file.errorString();
            return false;
        }
        at += written;
        left -= written;
    }
#else
    // Straight to the descriptor: a write that stops short (the disk filled up under it) is followed by
    // one that fails with the reason, which the error number then still holds.
    const int fd = file.handle();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (error)
                *error = written < 0 ? systemErrorText(errno) : kDiskFullText;
            return false;
        }
        at += written;
        left -= written;
    }
#endif
    return true;
}

} // namespace tolvanex
