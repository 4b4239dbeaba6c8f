#pragma once
// Single keys of the per-user INI file, one key per call: section and key names match
// without regard to case, every call opens and closes the file, nothing is cached, other
// sections and keys survive a write byte for byte, and the lines written are GBK.
//
// Without a folder there are two files of the name. The one beside the host executable holds
// the administrator's defaults: a normal installation cannot write there. The user's changes go
// to the same name in the user's own configuration folder, which is read first.
#include <QString>

namespace kestrane {

// The product's per-user settings file.
inline const QString kUserIniFile = QStringLiteral("Zanvexpos.ini");

// folder + fileName when folder is neither empty nor "\" (no separator is added); otherwise
// fileName in the user's configuration folder ("kestrane" in the platform's per-user
// configuration location): the file writes go to.
QString IniFilePath(const QString& fileName, const QString& folder);
// fileName beside the running program: the administrator's defaults.
QString AdministratorIniFilePath(const QString& fileName);
// The file a read of the key takes its value from: the user's file when it holds the key,
// else the administrator's (for a given folder, the one file there).
QString IniFileHolding(const QString& fileName, const QString& section, const QString& key,
                       const QString& folder = QString());

// The key's value (at most 2047 characters), or defaultValue when neither file holds it.
QString ReadIniValue(const QString& fileName, const QString& section, const QString& key,
                     const QString& defaultValue, const QString& folder = QString());

// Writes key=value into the section of the user's file (or the folder's), creating folder,
// file and section when needed. Throws
// kestrane::Error naming the path when the file cannot be written.
void WriteIniValue(const QString& fileName, const QString& section, const QString& key,
                   const QString& value, const QString& folder = QString());

} // namespace kestrane
