#pragma once
// The QFont of a stored font, kept between draws: building and resolving a QFont for every
// memo of every page costs more than drawing its text. Sizes are design pixels: a font of n
// points is round(n * 96 / 72) pixels high, whatever the device.
#include "report/model/TRMMemoView.h"

#include <QFont>
#include <QHash>

namespace kestrane::report {

class TRMFontCache {
public:
    const QFont& font(const TRMFont& font, int charSpacing);
    static int pixelSize(int points);

private:
    struct Key {
        QString name;
        int size;
        int style;
        int charSpacing;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed) {
            return qHashMulti(seed, k.name, k.size, k.style, k.charSpacing);
        }
    };
    QHash<Key, QFont> m_fonts;
};

} // namespace kestrane::report
