#pragma once
// An optional extension of the host interface, for hosts whose statements can be stopped
// while they run. Such a host's automation object implements this class beside ICoorDisp; the
// module finds it with dynamic_cast and does without it when the host does not offer it.
//
// The host's calls are synchronous: they return when the statement has run. While a long
// statement runs, the host calls back on the same thread, so that the module can keep its
// wait hint painted and let the user stop the statement.
#include <functional>

namespace kestrane {

class IStatementProgress {
public:
    // From now on, while a statement of a host call runs, the host calls `progress` about
    // every `intervalMs` milliseconds on the calling thread. When `progress` answers false the
    // host stops the statement, and the call answers false with the host's error text. An
    // empty function ends the callbacks.
    virtual void SetStatementProgress(std::function<bool()> progress, int intervalMs) = 0;

protected:
    virtual ~IStatementProgress() = default;
};

} // namespace kestrane
