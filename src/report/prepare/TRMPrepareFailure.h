#pragma once
// An expression error that stopped a preparation, with the message the report shows:
// "计算时发生错误", the memo lines of the view being processed, the report and view names
// and the error text.
#include "common/Error.h"

namespace kestrane::report {

class TRMPrepareFailure : public Error {
public:
    using Error::Error;
};

} // namespace kestrane::report
