#pragma once
// What a clerk is told about a failure whose own text is technical (a database's words, the
// filter reader's): a Chinese sentence that says what happened and what to do, and below it
// the technical text for the administrator.
#include <QString>

namespace kestrane {

// The sentence for a known cause, then the technical text under a heading. A text of no known
// cause that has no Chinese in it gets a general sentence; one with Chinese in it (the host's
// and the module's own messages) is returned as it is.
QString ExplainError(const QString& technical);

// The heading of the technical part.
inline const QString kTechnicalHeading = QStringLiteral("技术信息（供系统管理员参考）：");

} // namespace kestrane
