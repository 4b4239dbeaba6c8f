#include "common/IniProfile.h"

#include "common/Error.h"
#include "common/Gbk.h"
#include "common/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>

namespace kestrane {

namespace {

constexpr qsizetype kMaxValueLength = 2047;

struct IniLine {
    enum Kind { Other, Section, Key } kind = Other;
    QString name; // section or key name, trimmed
    QString value;
    // The line's bytes as they are in the file, its line end included: a line the writer does
    // not change goes back byte for byte, whatever its encoding.
    QByteArray bytes;
};

IniLine parseLine(const QString& text) {
    IniLine line;
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        qsizetype close = t.indexOf(u']');
        line.kind = IniLine::Section;
        line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return line;
    }
    if (t.isEmpty() || t.startsWith(u';'))
        return line;
    qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return line;
    line.kind = IniLine::Key;
    line.name = t.left(eq).trimmed();
    line.value = t.mid(eq + 1).trimmed();
    return line;
}

// A line the writer makes, in the file's code page with the usual line end.
IniLine newLine(const QString& text) {
    IniLine line = parseLine(text);
    line.bytes = gbk::encode(text) + "\r\n";
    return line;
}

QList<IniLine> readLines(const QString& path) {
    QList<IniLine> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray data = file.readAll();
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        const QByteArray bytes = data.mid(start, end - start);
        QByteArray text = bytes;
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        IniLine line = parseLine(gbk::decode(text));
        line.bytes = bytes;
        lines.append(line);
        start = end;
    }
    return lines;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value written between matching quotes is read without them, as the profile functions do.
QString unquote(const QString& v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

namespace {

bool isDefaultFolder(const QString& folder) {
    return folder.isEmpty() || folder == QStringLiteral("\\");
}

// The key's value in the file, when the file holds it.
std::optional<QString> valueIn(const QString& path, const QString& section, const QString& key) {
    bool inSection = false;
    for (const IniLine& line : readLines(path)) {
        if (line.kind == IniLine::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == IniLine::Key && sameName(line.name, key))
            return unquote(line.value).left(kMaxValueLength);
    }
    return std::nullopt;
}

} // namespace

QString IniFilePath(const QString& fileName, const QString& folder) {
    if (!isDefaultFolder(folder))
        return folder + fileName;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kestrane/") + fileName;
}

QString AdministratorIniFilePath(const QString& fileName) {
    return QCoreApplication::applicationDirPath() + u'/' + fileName;
}

QString IniFileHolding(const QString& fileName, const QString& section, const QString& key,
                       const QString& folder) {
    const QString path = IniFilePath(fileName, folder);
    if (!isDefaultFolder(folder) || valueIn(path, section, key))
        return path;
    return AdministratorIniFilePath(fileName);
}

QString ReadIniValue(const QString& fileName, const QString& section, const QString& key,
                     const QString& defaultValue, const QString& folder) {
    const QString path = IniFileHolding(fileName, section, key, folder);
    return valueIn(path, section, key).value_or(defaultValue.left(kMaxValueLength));
}

void WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                   const QString& value, const QString& folder) {
    const QString path = IniFilePath(fileName, folder);
    if (isDefaultFolder(folder))
        QDir().mkpath(QFileInfo(path).path());
    QList<IniLine> lines = readLines(path);
    const QString keyLine = key + u'=' + value;

    qsizetype sectionAt = -1, insertAt = -1, keyAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        if (line.kind == IniLine::Section) {
            if (sectionAt >= 0 && keyAt < 0)
                break; // end of our section
            if (sectionAt < 0 && sameName(line.name, section)) {
                sectionAt = i;
                insertAt = i + 1;
            }
        } else if (sectionAt >= 0 && line.kind == IniLine::Key) {
            insertAt = i + 1;
            if (sameName(line.name, key)) {
                keyAt = i;
                break;
            }
        }
    }
    // A last line without its line end gets one when a line is added after it.
    const bool appends = keyAt < 0 && (sectionAt < 0 || insertAt == lines.size());
    if (appends && !lines.isEmpty() && !lines.last().bytes.endsWith('\n'))
        lines.last().bytes += "\r\n";
    if (keyAt >= 0) {
        lines[keyAt] = newLine(keyLine);
    } else if (sectionAt >= 0) {
        lines.insert(insertAt, newLine(keyLine));
    } else {
        lines.append(newLine(u'[' + section + u']'));
        lines.append(newLine(keyLine));
    }

    QByteArray bytes;
    for (const IniLine& line : lines)
        bytes += line.bytes;
    // Written to a side file and renamed over the old one, so a failed write never leaves a
    // half-written settings file behind.
    QSaveFile file(path);
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable())
        throw Error(QStringLiteral("无法写入文件 %1: 文件是只读的").arg(path));
    QString cause;
    if (!file.open(QIODevice::WriteOnly))
        cause = file.errorString();
    else if (file.write(bytes) < 0 || !commitWholeFile(file, &cause))
        cause = cause.isEmpty() ? file.errorString() : cause;
    if (!cause.isEmpty())
        throw Error(QStringLiteral("无法写入文件 %1: %2").arg(path, cause));
}

} // namespace kestrane
