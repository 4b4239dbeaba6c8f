// Fuzz target for the substitute host's statement rewriting: any text splits into tokens that
// join back to the very same text, and every dialect pair rewrites it without failing. A
// rewritten statement is tokenized again and must also join back losslessly.
#include "host/SqlDialectAdapter.h"
#include "host/SqlTokenizer.h"

#include <cstdlib>

using namespace kestrane::host;

namespace {

void requireLossless(const QString& sql) {
    const std::vector<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    for (const SqlToken& token : tokens)
        if (token.text.isEmpty())
            std::abort();
    if (SqlTokenizer::join(tokens) != sql)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192)
        return 0;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    requireLossless(sql);
    for (SqlSourceDialect source : {SqlSourceDialect::SqlServer, SqlSourceDialect::Db2})
        for (SqlBackendKind backend : {SqlBackendKind::Sqlite, SqlBackendKind::PostgreSql})
            requireLossless(SqlDialectAdapter(source, backend).adapt(sql));
    return 0;
}
