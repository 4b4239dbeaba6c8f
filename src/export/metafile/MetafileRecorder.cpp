/*
 * Keeps the drawing state that both recorders share and records only its changes. A new object
 * takes the lowest free slot and is created and selected, and the one it replaces is deleted, or
 * held while a clip is active. useClip saves the state before a clip and restores it afterwards;
 * afterRestore then reselects the current objects, deletes the held ones and forgets the modes, so
 * the next use call writes them again.
 */
#include "export/metafile/MetafileRecorder.h"

namespace kestrane::exporting {

// Entries below firstSlot start marked in use, so takeSlot never hands them out.
MetafileRecorder::MetafileRecorder(QSize size, int firstSlot)
    : m_size(size), m_firstSlot(firstSlot), m_slots(size_t(firstSlot), true) {}

MetafileRecorder::~MetafileRecorder() = default;

void MetafileRecorder::addRecord(const QByteArray& record) {
    m_records += record;
    ++m_recordCount;
    m_largestRecord = std::max(m_largestRecord, record.size());
}

// The lowest freed entry from firstSlot on is reused; when none is free, the table grows by one,
// which raises objectSlots().
int MetafileRecorder::takeSlot() {
    for (size_t i = size_t(m_firstSlot); i < m_slots.size(); ++i) {
        if (!m_slots[i]) {
            m_slots[i] = true;
            return int(i);
        }
    }
    m_slots.push_back(true);
    return int(m_slots.size() - 1);
}

// Deletes an object no longer selected, or keeps it for after the clip's restore.
void MetafileRecorder::retire(int slot) {
    // -1 means that nothing was selected before.
    if (slot < 0)
        return;
    if (m_clip) {
        m_retired.push_back(slot);
        return;
    }
    writeDeleteObject(slot);
    m_slots[size_t(slot)] = false;
}

template <typename Object>
void MetafileRecorder::use(Selected<Object>& selected, const Object& object,
                           void (MetafileRecorder::*create)(int, const Object&)) {
    if (selected.value == object)
        return;
    const int slot = takeSlot();
    (this->*create)(slot, object);
    // The new object is selected before the old one is retired, so a selected object is never
    // deleted.
    writeSelectObject(slot);
    const int old = selected.slot;
    selected.value = object;
    selected.slot = slot;
    retire(old);
}

void MetafileRecorder::usePen(const LogicalPen& pen) {
    use(m_pen, pen, &MetafileRecorder::writeCreatePen);
}

void MetafileRecorder::useBrush(const LogicalBrush& brush) {
    use(m_brush, brush, &MetafileRecorder::writeCreateBrush);
}

void MetafileRecorder::useFont(const LogicalFont& font) {
    use(m_font, font, &MetafileRecorder::writeCreateFont);
}

void MetafileRecorder::useTextColour(quint32 colour) {
    if (m_textColour != colour) {
        writeTextColour(colour);
        m_textColour = colour;
    }
}

void MetafileRecorder::useBackgroundMode(quint16 mode) {
    if (m_backgroundMode != mode) {
        writeBackgroundMode(mode);
        m_backgroundMode = mode;
    }
}

void MetafileRecorder::usePolyFillMode(quint16 mode) {
    if (m_polyFillMode != mode) {
        writePolyFillMode(mode);
        m_polyFillMode = mode;
    }
}

void MetafileRecorder::useTextAlign(quint16 align) {
    if (m_textAlign != align) {
        writeTextAlign(align);
        m_textAlign = align;
    }
}

void MetafileRecorder::useClip(const std::optional<QRect>& clip) {
    if (clip == m_clip)
        return;
    if (m_clip) {
        writeRestoreDc();
        m_clip.reset();
        // The restore has brought back the saved selections and modes, so the recorder's record of
        // them must be corrected before a new clip is saved.
        afterRestore();
    }
    if (clip) {
        writeSaveDc();
        writeIntersectClipRect(*clip);
        m_clip = clip;
    }
}

// The restore selected again what the save found and reset the modes: the objects in use
// are selected once more, and those replaced meanwhile can go.
void MetafileRecorder::afterRestore() {
    for (const int slot : {m_pen.slot, m_brush.slot, m_font.slot})
        if (slot >= 0)
            writeSelectObject(slot);
    for (const int slot : m_retired) {
        writeDeleteObject(slot);
        m_slots[size_t(slot)] = false;
    }
    m_retired.clear();
    m_textColour.reset();
    m_backgroundMode.reset();
    m_polyFillMode.reset();
    m_textAlign.reset();
}

QByteArray MetafileRecorder::finish() {
    // Ending the clip here balances every save with a restore and deletes any objects still held
    // for it.
    useClip(std::nullopt);
    return assemble();
}

} // namespace kestrane::exporting
