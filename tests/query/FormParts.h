#pragma once
// The query screen's parts, found by their object names as a tool driving the screen finds
// them. A missing part ends the test that asked for it.
#include <QObject>
#include <stdexcept>
#include <string>

namespace kestrane::testing {

template <class T> T* part(const QObject& form, const char* name) {
    if (T* found = form.findChild<T*>(QString::fromLatin1(name)))
        return found;
    throw std::runtime_error(std::string("the screen has no part named ") + name);
}

template <class T> T* part(const QObject* form, const char* name) {
    return part<T>(*form, name);
}

} // namespace kestrane::testing
