/*
 * Looks up dictionary variables and keeps field references resolved by their text. variable skips
 * category headings and matches names without regard to letter case, returning the first match.
 * cached and cachedRef treat an entry whose dataset has since been deleted as absent. clear
 * empties the three lists and the cache together.
 */
#include "report/model/TRMDataDictionary.h"

#include "data/Dataset.h"

namespace kestrane::report {

bool TRMDataDictionary::variable(const QString& name, QString& value) const {
    for (const auto& nv : Variables) {
        if (nv.first.startsWith(u' '))
            continue; // category heading
        if (nv.first.compare(name, Qt::CaseInsensitive) == 0) {
            value = nv.second;
            return true;
        }
    }
    return false;
}

void TRMDataDictionary::clear() {
    Variables.clear();
    DatasetAliases.clear();
    FieldAliases.clear();
    m_cache.clear();
}

bool TRMDataDictionary::cached(const QString& reference, FieldRef& ref) const {
    auto it = m_cache.find(reference);
    if (it == m_cache.end() || it->second.dataset.isNull())
        return false;
    ref = it->second;
    return true;
}

const TRMDataDictionary::FieldRef* TRMDataDictionary::cachedRef(const QString& reference) const {
    auto it = m_cache.find(reference);
    if (it == m_cache.end() || it->second.dataset.isNull())
        return nullptr;
    return &it->second;
}

void TRMDataDictionary::cache(const QString& reference, const FieldRef& ref) {
    m_cache.insert_or_assign(reference, ref);
}

} // namespace kestrane::report
