#pragma once
// Files that belong to one user alone, such as the grid report's conversion side file, live in
// a private folder of that user: created with owner-only rights, checked to be a real folder
// (not a link) owned by the user with no rights for anybody else before anything is written
// into it. Nothing is ever kept under a fixed name in a folder other users can write.
#include <QString>

namespace kestrane {

// The user's private folder for the module's working files, created on first use:
// $XDG_RUNTIME_DIR/kestrane when the runtime folder is set, else the user's cache location.
// Throws kestrane::Error naming the folder when it cannot be created or is not private
// (a link, another owner, rights for group or others).
QString privateUserDir();

// The user's private folder for the module's logs, kept across sessions: "logs" in the
// module's folder of the user's data location, created on first use. Throws as above.
QString privateLogDir();

// The full name of the grid report's side file ("~superfile.tmp") in the private folder.
QString gridSideFilePath();

// Whether path names a folder that is private to the current user (exists, no link, owned by
// the user, mode without group and other bits).
bool isPrivateDir(const QString& path);

} // namespace kestrane
