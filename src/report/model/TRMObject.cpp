/*
 * Implements name-based property access for report objects on top of the list each class's
 * describe() builds. Every lookup rebuilds that list and compares names after key() removes dots
 * and folds case, so "Font.Name" and "fontname" reach the same property. The getters and setters
 * are closures over the object's members, and the bit helpers read and write single mask bits of a
 * flag word. writableValues and setWritableValues walk the same writable properties in the same
 * order, so a saved list lines up with the properties it came from.
 */
#include "report/model/TRMObject.h"

namespace kestrane::report {

QString TRMObject::key(const QString& name) {
    QString k = name;
    k.remove(u'.');
    // Example: "Font.Name" becomes "fontname", which equals the key of a property named
    // "FontName".
    return k.toCaseFolded();
}

void TRMObject::describe(QList<Property>& out, QStringList&) const {
    auto* self = const_cast<TRMObject*>(this);
    out.append(Property{QStringLiteral("Name"), [self] { return QVariant(self->objectName()); },
                        [self](const QVariant& v) { self->setObjectName(v.toString()); }});
}

QList<TRMObject::Property> TRMObject::properties(QStringList* derived) const {
    QList<Property> list;
    QStringList d;
    // The list is built anew on every call, so each lookup costs one describe() pass down the
    // class chain.
    describe(list, d);
    if (derived)
        *derived = d;
    return list;
}

QVariant TRMObject::prop(const QString& name) const {
    const QString k = key(name);
    // The first match wins: if two properties fold to the same key, the later one cannot be
    // reached by name.
    for (const Property& p : properties())
        if (key(p.name) == k)
            return p.get();
    return QVariant();
}

bool TRMObject::hasProp(const QString& name) const {
    const QString k = key(name);
    for (const Property& p : properties())
        if (key(p.name) == k)
            return true;
    return false;
}

bool TRMObject::setProp(const QString& name, const QVariant& value) {
    const QString k = key(name);
    for (const Property& p : properties()) {
        if (key(p.name) == k) {
            // A read-only match ends the search with false; a later property with the same key is
            // not tried.
            if (!p.set)
                return false;
            p.set(value);
            return true;
        }
    }
    return false;
}

QStringList TRMObject::propNames() const {
    QStringList names;
    for (const Property& p : properties())
        names.append(p.name);
    return names;
}

QStringList TRMObject::storedPropNames() const {
    QStringList derived;
    QStringList names;
    // A name is kept only if it has a setter and is not marked derived; the derived check compares
    // exact names, not keys.
    for (const Property& p : properties(&derived))
        if (p.set && !derived.contains(p.name))
            names.append(p.name);
    return names;
}

QVariantList TRMObject::writableValues() const {
    QVariantList values;
    // Read-only properties are skipped, so position i here is the i-th writable property, the
    // indexing setWritableValues uses.
    for (const Property& p : properties())
        if (p.set)
            values.append(p.get());
    return values;
}

void TRMObject::setWritableValues(const QVariantList& values) {
    QStringList derived;
    const QList<Property> list = properties(&derived);
    // Derived properties first: some of them write into stored ones (DataField into Memo,
    // FrameTyp into the frame lines), which the stored values then set exactly.
    for (bool derivedPass : {true, false}) {
        // i advances for every writable property in both passes, so values[i] meets the property
        // it was read from. A shorter values list leaves the trailing properties untouched.
        qsizetype i = 0;
        for (const Property& p : list) {
            if (!p.set)
                continue;
            if (i < values.size() && derived.contains(p.name) == derivedPass)
                p.set(values[i]);
            ++i;
        }
    }
}

// The closures hold word by reference, so the Property stays usable only while the object owning
// that word lives.
TRMObject::Property TRMObject::bit(const char* name, quint16& word, quint16 mask) {
    return Property{QString::fromLatin1(name),
                    [&word, mask] { return QVariant((word & mask) != 0); },
                    [&word, mask](const QVariant& v) {
                        // Only the mask bits change: word 0x0042 with mask 0x0040 set to false
                        // gives 0x0002.
                        word = v.toBool() ? quint16(word | mask) : quint16(word & ~mask);
                    }};
}

TRMObject::Property TRMObject::bit32(const char* name, qint32& word, qint32 mask) {
    return Property{
        QString::fromLatin1(name), [&word, mask] { return QVariant((word & mask) != 0); },
        [&word, mask](const QVariant& v) { word = v.toBool() ? (word | mask) : (word & ~mask); }};
}

} // namespace kestrane::report
