/*
 * Finds and creates the user's private working and log folders. baseFolder uses XDG_RUNTIME_DIR
 * only when that folder already passes isPrivateDir, otherwise the cache location. privateFolder
 * then creates the named subfolder with mode 0700 and refuses it unless isPrivateDir holds, so an
 * existing folder made by someone else, or with looser rights, is rejected, not used.
 */
#include "common/PrivateFiles.h"

#include "common/Error.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {

namespace {

QString baseFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateDir(QString::fromLocal8Bit(runtime)))
        return QString::fromLocal8Bit(runtime);
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

} // namespace

bool isPrivateDir(const QString& path) {
    struct stat st {};
    // lstat: a link placed where the folder should be is never followed.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // Any group or other permission bit fails the check, e.g. mode 0750 or 0701.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

namespace {

// The folder `name` in `base`, created with owner-only rights and checked to be private.
QString privateFolder(const QString& base, const QString& name) {
    if (base.isEmpty())
        throw Error(QStringLiteral("找不到用户的私有目录。"));
    // Parents are created with default rights; only the last folder gets 0700.
    QDir().mkpath(base);
    const QString dir = base + u'/' + name;
    const QByteArray native = QFile::encodeName(dir);
    // EEXIST is accepted because the isPrivateDir check that follows decides whether an existing
    // entry may be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        throw Error(QStringLiteral("无法创建私有目录 %1。").arg(dir));
    if (!isPrivateDir(dir))
        throw Error(QStringLiteral("目录 %1 不是当前用户的私有目录。").arg(dir));
    return dir;
}

} // namespace

QString privateUserDir() {
    return privateFolder(baseFolder(), QStringLiteral("kestrane"));
}

QString privateLogDir() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return privateFolder(data.isEmpty() ? QString() : data + QStringLiteral("/kestrane"),
                         QStringLiteral("logs"));
}

QString gridSideFilePath() {
    return privateUserDir() + QStringLiteral("/~superfile.tmp");
}

} // namespace kestrane
