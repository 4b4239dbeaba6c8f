/*
 * Turns a Table into a self-describing byte packet, either with every row or with a chosen list of
 * row numbers, and turns such a packet back into a Table. The encoder first works out the packet's
 * exact size, including the subset of each string column's texts that the chosen rows use, so
 * Writer can allocate once. It then writes, in order: the header (magic bytes, format version,
 * flags, field count, row count), every field definition, and, per column, a null bitmap followed
 * by that column's values. DataPacketReader reads the same order back, checks every count against
 * the bytes that remain before it allocates, and rejects any bytes left after the last column.
 */
#include "data/DataPacket.h"

#include "common/Error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace kestrane {

namespace {

constexpr char magic[4] = {'K', 'D', 'P', 'K'};
constexpr uint16_t formatVersion = 2;
constexpr uint32_t maxFields = 4096;
constexpr uint8_t flagVisible = 0x1;
constexpr uint8_t flagCalculated = 0x2;
constexpr bool littleEndian = std::endian::native == std::endian::little;

// A copy of n bytes that is also well defined for n = 0, where an empty column's buffer may
// be a null pointer.
void copyBytes(void* to, const void* from, std::size_t n) {
    if (n > 0)
        std::memcpy(to, from, n);
}

// The code loops below go in blocks of a fixed length over pointers that do not alias: GCC
// vectorizes a loop at -O2 only when its trip count is a multiple of the vector length and it
// needs no run-time check for overlap.
constexpr std::size_t block = 64;

// ---- writing ------------------------------------------------------------------------------

// Stores v little-endian at p (a plain store on little-endian machines, which the compiler
// turns into block moves inside loops).
template <typename T> void storeLE(char* p, T v) {
    if constexpr (littleEndian) {
        std::memcpy(p, &v, sizeof(T));
    } else {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            p[i] = char(uint64_t(v) >> (8 * i));
    }
}

// Writes into a QByteArray sized once for the whole packet (a buffer of a few hundred
// megabytes grown step by step would be copied and faulted in again at every step).
class Writer {
public:
    // The buffer is left uninitialized, so the size given here must equal the total of all later
    // take calls exactly; finish asserts this.
    explicit Writer(std::size_t size) : m_out(qsizetype(size), Qt::Uninitialized) {}
    // Hands out the next n bytes of the buffer and advances the cursor. Every write goes through
    // here, so the Q_ASSERT is the only overrun check in a debug build.
    char* take(std::size_t n) {
        Q_ASSERT(m_at + n <= std::size_t(m_out.size()));
        char* p = m_out.data() + m_at;
        m_at += n;
        return p;
    }
    void bytes(const void* p, std::size_t n) { copyBytes(take(n), p, n); }
    void u8(uint8_t v) { *take(1) = char(v); }
    void u16(uint16_t v) { storeLE(take(2), v); }
    void u32(uint32_t v) { storeLE(take(4), v); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    // n values of T, little-endian: one block copy where the byte order allows.
    template <typename T> void array(const T* v, std::size_t n) {
        char* p = take(n * sizeof(T));
        if constexpr (littleEndian) {
            copyBytes(p, v, n * sizeof(T));
        } else {
            for (std::size_t i = 0; i < n; ++i)
                storeLE(p + i * sizeof(T), v[i]);
        }
    }
    // A text is a u32 count of UTF-16 code units followed by the units themselves, 2 bytes each.
    // textSize computes the same length, for example 4 + 3 * 2 = 10 bytes for a three-unit name.
    void text(QStringView t) {
        u32(uint32_t(t.size()));
        array(reinterpret_cast<const char16_t*>(t.utf16()), std::size_t(t.size()));
    }
    QByteArray finish() {
        Q_ASSERT(m_at == std::size_t(m_out.size()));
        // Moves the buffer out, so the Writer must not be used afterwards.
        return std::move(m_out);
    }

private:
    QByteArray m_out;
    std::size_t m_at = 0;
};

// The rows to write: all rows in table order, written as whole blocks where the byte order
// allows, or the given row numbers, gathered one by one.
struct AllRows {
    // The compile-time flag lets the writers below choose between whole-block copies and gathering
    // row by row.
    static constexpr bool all = true;
    std::size_t n;
    uint32_t operator[](std::size_t i) const { return uint32_t(i); }
};
struct ChosenRows {
    static constexpr bool all = false;
    // Held by reference, so the vector must outlive the encode call. encodePacket checks each
    // entry against the row count first; duplicates are allowed and are written once per
    // occurrence.
    const std::vector<uint32_t>& rows;
    std::size_t n;
    uint32_t operator[](std::size_t i) const { return rows[i]; }
};

// Row r's null flag is bit r & 63 of 64-bit word r >> 6. For example, row 70 is bit 6 of word 1.
bool isNullRow(const uint64_t* nulls, uint32_t r) {
    return (nulls[r >> 6] >> (r & 63)) & 1u;
}

// The narrowest width whose codes 0 .. distinct - 1 fit. For example, 256 texts need codes up to
// 255 and take 1 byte each, while 300 texts take 2 bytes each.
uint8_t codeWidth(std::size_t distinct) {
    return distinct <= 0x100 ? 1 : distinct <= 0x10000 ? 2 : 4;
}

// The texts a string column's packet carries. All rows: the column's dictionary as it is, and
// the rows keep their codes. Chosen rows: only the texts they use, numbered in order of first
// use (`used` maps packet codes to dictionary codes, `remap` the other way).
struct PacketTexts {
    std::size_t count = 0;
    std::size_t chars = 0;
    uint8_t width = 1;
    std::vector<uint32_t> used;
    std::vector<uint32_t> remap;
};

// In all-rows mode the whole dictionary is sent unchanged, so no remap is built and each row's
// code can be copied as it is.
PacketTexts packetTexts(const Table& table, int c, const AllRows&) {
    const StringDictionary& dict = table.dictionary(c);
    PacketTexts t;
    t.count = dict.size();
    t.chars = std::size_t(dict.totalChars());
    t.width = codeWidth(t.count);
    return t;
}

PacketTexts packetTexts(const Table& table, int c, const ChosenRows& rows) {
    constexpr uint32_t unused = std::numeric_limits<uint32_t>::max();
    const StringDictionary& dict = table.dictionary(c);
    const uint32_t* codes = table.codes(c);
    const uint64_t* nulls = table.nullBits(c);
    PacketTexts t;
    // Every dictionary code starts as unused. The first non-null row that uses a code assigns it
    // the next packet code. For example, rows using codes 5, 2, 5 yield packet codes 0, 1, 0, with
    // used = {5, 2}.
    t.remap.assign(dict.size(), unused);
    for (std::size_t i = 0; i < rows.n; ++i) {
        const uint32_t r = rows[i];
        if (isNullRow(nulls, r))
            continue;
        uint32_t& m = t.remap[codes[r]];
        if (m == unused) {
            m = uint32_t(t.used.size());
            t.used.push_back(codes[r]);
            t.chars += std::size_t(dict.at(codes[r]).size());
        }
    }
    // A column whose chosen rows are all null carries no texts (count 0, width 1).
    t.count = t.used.size();
    t.width = codeWidth(t.count);
    return t;
}

std::size_t textSize(const QString& s) {
    return 4 + std::size_t(s.size()) * 2;
}

// Writes three texts plus 10 fixed bytes (type, flags, size, tag). The size estimate in encode and
// the reader's 22-byte minimum both rely on this layout.
void writeFieldDef(Writer& w, const FieldDef& f) {
    w.text(f.name);
    w.text(f.displayLabel);
    w.u8(uint8_t(f.type));
    w.u8(uint8_t((f.visible ? flagVisible : 0) | (f.calculated ? flagCalculated : 0)));
    // A negative size is written as 0, because the reader rejects negative sizes.
    w.i32(std::max(f.size, 0));
    w.i32(f.tag);
    w.text(f.displayFormat);
}

// The packet bitmap uses bit i of byte i >> 3 for packet row i, which is the byte form of the
// table's 64-bit words on a little-endian machine.
template <typename Rows> void writeNullBitmap(Writer& w, const uint64_t* nulls, const Rows& rows) {
    const std::size_t bytes = (rows.n + 7) / 8;
    char* out = w.take(bytes);
    if constexpr (Rows::all && littleEndian) {
        // Bits beyond the last row are never set in a table's bitmap.
        copyBytes(out, nulls, bytes);
        return;
    }
    // For chosen rows, the bits are gathered again by position in the list, not by table row
    // number.
    std::memset(out, 0, bytes);
    for (std::size_t i = 0; i < rows.n; ++i) {
        if (isNullRow(nulls, rows[i]))
            out[i >> 3] = char(uchar(out[i >> 3]) | (1u << (i & 7)));
    }
}

// All rows are copied as one array. Chosen rows are gathered by their table row numbers into
// consecutive slots.
template <typename T, typename Rows>
void writeValues(Writer& w, const T* values, const Rows& rows) {
    if constexpr (Rows::all) {
        w.array(values, rows.n);
    } else {
        char* out = w.take(rows.n * sizeof(T));
        for (std::size_t i = 0; i < rows.n; ++i)
            storeLE(out + i * sizeof(T), values[rows[i]]);
    }
}

// The dictionary part: the count of texts and of their code units, where each text ends,
// the code units.
void writeDictionary(Writer& w, const StringDictionary& dict, const PacketTexts& t, bool all) {
    w.u32(uint32_t(t.count));
    w.u32(uint32_t(t.chars));
    if (all) {
        // The ends are taken from the second offset onward, so each entry is where a text ends.
        // The reader rebuilds the leading zero itself.
        w.array(dict.offsets() + 1, t.count);
        w.array(dict.chars(), t.chars);
        return;
    }
    // The ends are rebuilt as running totals over the used texts in packet-code order. For
    // example, the texts "ab" and "c" give ends 2 and 3 and 3 code units.
    char* ends = w.take(t.count * 4);
    uint32_t end = 0;
    for (std::size_t i = 0; i < t.count; ++i) {
        end += uint32_t(dict.at(t.used[i]).size());
        storeLE(ends + i * 4, end);
    }
    for (uint32_t code : t.used) {
        const QStringView text = dict.at(code);
        w.array(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    }
}

// The table's codes narrowed to Code.
template <typename Code>
void narrowCodes(char* __restrict out, const uint32_t* __restrict codes, std::size_t n) {
    std::size_t i = 0;
    for (; i + block <= n; i += block) {
        for (std::size_t j = i; j < i + block; ++j)
            storeLE(out + j * sizeof(Code), Code(codes[j]));
    }
    for (; i < n; ++i)
        storeLE(out + i * sizeof(Code), Code(codes[i]));
}

// A plain loop over a callable, used for chosen rows where each code passes through the null check
// and the remap.
template <typename Code, typename CodeAt> void writeCodes(char* out, std::size_t n, CodeAt codeAt) {
    for (std::size_t i = 0; i < n; ++i)
        storeLE(out + i * sizeof(Code), Code(codeAt(i)));
}

template <typename Rows>
void writeTexts(Writer& w, const Table& table, int c, const Rows& rows, const PacketTexts& t) {
    // The dictionary comes before the code width and the codes, the same order readDictionary and
    // readCodes expect.
    writeDictionary(w, table.dictionary(c), t, Rows::all);
    w.u8(t.width);
    char* out = w.take(rows.n * t.width);
    const uint32_t* codes = table.codes(c);
    const uint64_t* nulls = table.nullBits(c);
    // All rows keep their codes (a null row's code is a valid one too); chosen rows get their
    // packet codes, and 0 when null.
    if constexpr (Rows::all) {
        if (t.width == 1)
            narrowCodes<uint8_t>(out, codes, rows.n);
        else if (t.width == 2)
            narrowCodes<uint16_t>(out, codes, rows.n);
        else
            narrowCodes<uint32_t>(out, codes, rows.n);
        return;
    }
    // A null chosen row gets packet code 0 even when its dictionary code was never entered into
    // remap.
    auto codeAt = [&](std::size_t i) {
        const uint32_t r = rows[i];
        return isNullRow(nulls, r) ? 0u : t.remap[codes[r]];
    };
    if (t.width == 1)
        writeCodes<uint8_t>(out, rows.n, codeAt);
    else if (t.width == 2)
        writeCodes<uint16_t>(out, rows.n, codeAt);
    else
        writeCodes<uint32_t>(out, rows.n, codeAt);
}

// Encoding takes two passes. This first pass sums the exact byte count (16 header bytes, the field
// definitions, then each column's bitmap and values) and keeps each string column's PacketTexts
// for the second pass.
template <typename Rows> QByteArray encode(const Table& table, const Rows& rows) {
    // First the size, so that the packet is allocated once.
    std::vector<PacketTexts> texts(std::size_t(table.columnCount()));
    std::size_t size = 16;
    for (const FieldDef& f : table.fields())
        size += textSize(f.name) + textSize(f.displayLabel) + 10 + textSize(f.displayFormat);
    for (int c = 0; c < table.columnCount(); ++c) {
        size += (rows.n + 7) / 8;
        switch (table.columnType(c)) {
        case FieldType::Integer:
        case FieldType::Date:
        case FieldType::DateTime:
        case FieldType::Float:
            size += rows.n * 8;
            break;
        case FieldType::Boolean:
            size += rows.n;
            break;
        case FieldType::String:
        case FieldType::Memo: {
            PacketTexts& t = texts[std::size_t(c)];
            t = packetTexts(table, c, rows);
            // 8 bytes for the two dictionary counts, 4 per text end, 2 per code unit, 1 for the
            // width byte, then one code of t.width bytes per row.
            size += 8 + t.count * 4 + t.chars * 2 + 1 + rows.n * t.width;
            break;
        }
        }
    }

    Writer w(size);
    w.bytes(magic, 4);
    w.u16(formatVersion);
    // Packet flags: always 0. The reader rejects any other value.
    w.u16(0);
    w.u32(uint32_t(table.columnCount()));
    w.u32(uint32_t(rows.n));
    for (const FieldDef& f : table.fields())
        writeFieldDef(w, f);
    for (int c = 0; c < table.columnCount(); ++c) {
        writeNullBitmap(w, table.nullBits(c), rows);
        switch (table.columnType(c)) {
        case FieldType::Integer:
        case FieldType::Date:
        case FieldType::DateTime:
            writeValues(w, table.integers(c), rows);
            break;
        case FieldType::Float:
            writeValues(w, table.floats(c), rows);
            break;
        case FieldType::Boolean:
            // A table's booleans are 0 or 1.
            writeValues(w, table.booleans(c), rows);
            break;
        case FieldType::String:
        case FieldType::Memo:
            writeTexts(w, table, c, rows, texts[std::size_t(c)]);
            break;
        }
    }
    return w.finish();
}

} // namespace

// Every row number is checked against the table before anything is sized or written, so the
// encoders can index columns without further checks. An empty list yields a packet with the fields
// and zero rows.
QByteArray encodePacket(const Table& table, const std::vector<uint32_t>& rows) {
    for (uint32_t r : rows) {
        if (qsizetype(r) >= table.rowCount())
            throw Error(QStringLiteral("data packet: row %1 out of range (%2 rows)")
                            .arg(r)
                            .arg(table.rowCount()));
    }
    return encode(table, ChosenRows{rows, rows.size()});
}

QByteArray encodePacket(const Table& table) {
    return encode(table, AllRows{std::size_t(table.rowCount())});
}

// ---- reading ------------------------------------------------------------------------------

namespace {

// The little-endian T at p.
template <typename T> T loadLE(const uint8_t* p) {
    T v;
    if constexpr (littleEndian) {
        std::memcpy(&v, p, sizeof(T));
    } else {
        // On big-endian machines the value is assembled from the highest-addressed byte down, so
        // byte 0 ends up as the least significant.
        uint64_t u = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            u = (u << 8) | p[i];
        v = T(u);
    }
    return v;
}

// n little-endian values of T from `from` into `to`; one block copy where the byte order
// allows.
template <typename T> void loadArray(T* to, const uint8_t* from, std::size_t n) {
    if constexpr (littleEndian) {
        copyBytes(to, from, n * sizeof(T));
    } else {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = loadLE<T>(from + i * sizeof(T));
    }
}

// Widens n codes of type Code into `to` and answers the largest.
template <typename Code>
uint32_t widenCodes(uint32_t* __restrict to, const uint8_t* __restrict from, std::size_t n) {
    uint32_t largest = 0;
    std::size_t i = 0;
    for (; i + block <= n; i += block) {
        for (std::size_t j = i; j < i + block; ++j) {
            const uint32_t code = loadLE<Code>(from + j * sizeof(Code));
            to[j] = code;
            largest = std::max(largest, code);
        }
    }
    for (; i < n; ++i) {
        const uint32_t code = loadLE<Code>(from + i * sizeof(Code));
        to[i] = code;
        largest = std::max(largest, code);
    }
    return largest;
}

} // namespace

// Reads a packet into a Table. Every read first checks what remains; every count is checked
// against the remaining bytes before anything is allocated for it.
class DataPacketReader {
public:
    // The reader only points into the bytes, so they must stay alive and unchanged while read
    // runs.
    explicit DataPacketReader(QByteArrayView bytes)
        : m_data(reinterpret_cast<const uint8_t*>(bytes.data())),
          m_size(std::size_t(bytes.size())) {}

    Table read();

private:
    [[noreturn]] void fail(std::size_t at, const QString& what) const {
        throw Error(QStringLiteral("data packet, byte %1: %2").arg(at).arg(what));
    }
    // Never underflows, because every advance of m_pos is preceded by a need or a matching check.
    std::size_t remaining() const { return m_size - m_pos; }
    void need(std::size_t n, const char* what) const {
        if (n > remaining())
            fail(m_pos, QStringLiteral("%1 needs %2 bytes but %3 remain")
                            .arg(QLatin1String(what))
                            .arg(n)
                            .arg(remaining()));
    }
    uint8_t u8(const char* what) {
        need(1, what);
        return m_data[m_pos++];
    }
    // The cursor is advanced first and the value is loaded from the two bytes just passed.
    uint16_t u16(const char* what) {
        need(2, what);
        m_pos += 2;
        return loadLE<uint16_t>(m_data + m_pos - 2);
    }
    uint32_t u32(const char* what) {
        need(4, what);
        m_pos += 4;
        return loadLE<uint32_t>(m_data + m_pos - 4);
    }
    // A text: u32 count of UTF-16 units, then the units.
    QStringView text(const char* what);

    void readFieldDef(FieldDef& f, uint32_t index);
    void readColumn(Table::Column& col, const FieldDef& f, uint32_t rows);
    void readNullBitmap(Table::Column& col, const QString& where, uint32_t rows);
    void valuesNeed(uint64_t bytes, const char* what, const QString& where, uint32_t rows) const;
    void readBooleans(Table::Column& col, const QString& where, uint32_t rows);
    void readDictionary(Table::Column& col, const QString& where);
    void readCodes(Table::Column& col, const QString& where, uint32_t rows);

    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::vector<char16_t> m_scratch;
};

// The view points into m_scratch, which the next text call overwrites. Callers therefore convert
// it to a QString at once.
QStringView DataPacketReader::text(const char* what) {
    const std::size_t at = m_pos;
    const uint32_t n = u32(what);
    // The product is computed in 64 bits, so a count near 2^32 cannot wrap past the check.
    if (uint64_t(n) * 2 > remaining())
        fail(at, QStringLiteral("%1 of %2 code units needs %3 bytes but %4 remain")
                     .arg(QLatin1String(what))
                     .arg(n)
                     .arg(uint64_t(n) * 2)
                     .arg(remaining()));
    m_scratch.resize(n);
    loadArray(m_scratch.data(), m_data + m_pos, n);
    m_pos += std::size_t(n) * 2;
    return QStringView(m_scratch.data(), qsizetype(n));
}

// Reads one definition in the order writeFieldDef wrote it. Each failure reports the byte where
// the offending item starts and the field's 1-based number.
void DataPacketReader::readFieldDef(FieldDef& f, uint32_t index) {
    const std::size_t start = m_pos;
    f.name = text("field name").toString();
    if (f.name.isEmpty())
        fail(start, QStringLiteral("field %1 has an empty name").arg(index + 1));
    f.displayLabel = text("field label").toString();
    const std::size_t typeAt = m_pos;
    const uint8_t type = u8("field type");
    // Only type bytes from String's value through Memo's are accepted, which also keeps the
    // switches in readColumn complete.
    if (type < uint8_t(FieldType::String) || type > uint8_t(FieldType::Memo))
        fail(typeAt, QStringLiteral("field %1 (%2) has unknown type %3")
                         .arg(index + 1)
                         .arg(f.name)
                         .arg(type));
    f.type = FieldType(type);
    const std::size_t flagsAt = m_pos;
    const uint8_t flags = u8("field flags");
    // Any bit other than visible (0x1) and calculated (0x2) is refused. For example, flags 0x05
    // fail.
    if (flags & ~(flagVisible | flagCalculated))
        fail(flagsAt, QStringLiteral("field %1 (%2) has unknown flags 0x%3")
                          .arg(index + 1)
                          .arg(f.name)
                          .arg(flags, 2, 16, QLatin1Char('0')));
    f.visible = flags & flagVisible;
    f.calculated = flags & flagCalculated;
    const std::size_t sizeAt = m_pos;
    // The u32 is reread as signed, so a stored value of 0x80000000 or above shows up as negative
    // and is refused.
    const int32_t size = int32_t(u32("field size"));
    if (size < 0)
        fail(sizeAt, QStringLiteral("field %1 (%2) has negative size %3")
                         .arg(index + 1)
                         .arg(f.name)
                         .arg(size));
    f.size = size;
    f.tag = int32_t(u32("field tag"));
    f.displayFormat = text("display format").toString();
}

// The packet holds (rows + 7) / 8 bytes, but the column's words are sized (rows + 63) / 64 and
// zero-filled, so the bytes copied never fill them past their end.
void DataPacketReader::readNullBitmap(Table::Column& col, const QString& where, uint32_t rows) {
    const std::size_t bitmapBytes = (std::size_t(rows) + 7) / 8;
    if (bitmapBytes > remaining())
        fail(m_pos, QStringLiteral("null bitmap%1 of %2 rows needs %3 bytes but %4 remain")
                        .arg(where)
                        .arg(rows)
                        .arg(bitmapBytes)
                        .arg(remaining()));
    // Unused bits in the last byte must be clear. For example, with 10 rows there are 2 bytes, and
    // the second may have only its low 2 bits set.
    if (rows % 8 != 0 && (m_data[m_pos + bitmapBytes - 1] >> (rows % 8)) != 0)
        fail(m_pos + bitmapBytes - 1,
             QStringLiteral("null bitmap%1 has bits set beyond the last row").arg(where));
    col.nulls.assign((std::size_t(rows) + 63) / 64, 0);
    if constexpr (littleEndian) {
        copyBytes(col.nulls.data(), m_data + m_pos, bitmapBytes);
    } else {
        for (std::size_t i = 0; i < bitmapBytes; ++i)
            col.nulls[i >> 3] |= uint64_t(m_data[m_pos + i]) << ((i & 7) * 8);
    }
    m_pos += bitmapBytes;
}

void DataPacketReader::valuesNeed(uint64_t bytes, const char* what, const QString& where,
                                  uint32_t rows) const {
    if (bytes > remaining())
        fail(m_pos, QStringLiteral("%1%2 of %3 rows needs %4 bytes but %5 remain")
                        .arg(QLatin1String(what))
                        .arg(where)
                        .arg(rows)
                        .arg(bytes)
                        .arg(remaining()));
}

// One byte per row. The OR of every byte with its low bit masked off finds in one pass whether any
// byte exceeds 1, and only then does find_if locate the first such row for the message.
void DataPacketReader::readBooleans(Table::Column& col, const QString& where, uint32_t rows) {
    valuesNeed(rows, "values", where, rows);
    col.b8.resize(rows);
    copyBytes(col.b8.data(), m_data + m_pos, rows);
    uint8_t above1 = 0;
    for (uint32_t r = 0; r < rows; ++r)
        above1 |= col.b8[r] & ~1u;
    if (above1 != 0) {
        const uint32_t r =
            uint32_t(std::find_if(col.b8.begin(), col.b8.end(), [](uint8_t b) { return b > 1; }) -
                     col.b8.begin());
        fail(m_pos + r, QStringLiteral("boolean%1 in row %2 is %3, not 0 or 1")
                            .arg(where)
                            .arg(r + 1)
                            .arg(col.b8[r]));
    }
    m_pos += rows;
}

// The count of texts and of their code units, where each text ends, the code units.
void DataPacketReader::readDictionary(Table::Column& col, const QString& where) {
    const std::size_t countAt = m_pos;
    const uint32_t distinct = u32("count of distinct texts");
    const uint32_t chars = u32("count of text code units");
    // The ends and the code units are checked together in 64 bits before either vector is
    // allocated.
    const uint64_t bytes = uint64_t(distinct) * 4 + uint64_t(chars) * 2;
    if (bytes > remaining())
        fail(countAt, QStringLiteral("%1 distinct texts%2 of %3 code units need %4 bytes but %5 "
                                     "remain")
                          .arg(distinct)
                          .arg(where)
                          .arg(chars)
                          .arg(bytes)
                          .arg(remaining()));
    std::vector<uint32_t> offsets(std::size_t(distinct) + 1);
    loadArray(offsets.data() + 1, m_data + m_pos, distinct);
    for (uint32_t i = 1; i <= distinct; ++i) {
        if (offsets[i] < offsets[i - 1] || offsets[i] > chars)
            fail(m_pos + std::size_t(i - 1) * 4,
                 QStringLiteral("text %1%2 ends at code unit %3, %4")
                     .arg(i)
                     .arg(where)
                     .arg(offsets[i])
                     .arg(offsets[i] > chars ? QStringLiteral("beyond the %1 code units").arg(chars)
                                             : QStringLiteral("before the text ahead of it")));
    }
    if (offsets[distinct] != chars)
        fail(m_pos + std::size_t(distinct) * 4 - (distinct > 0 ? 4 : 0),
             QStringLiteral("the texts%1 end at code unit %2, not at the %3 code units")
                 .arg(where)
                 .arg(offsets[distinct])
                 .arg(chars));
    m_pos += std::size_t(distinct) * 4;
    std::vector<char16_t> arena(chars);
    loadArray(arena.data(), m_data + m_pos, chars);
    m_pos += std::size_t(chars) * 2;
    col.dict.assign(std::move(arena), std::move(offsets));
}

// Must run after readDictionary and readNullBitmap, because it checks the codes against the
// dictionary size and the null bits.
void DataPacketReader::readCodes(Table::Column& col, const QString& where, uint32_t rows) {
    const uint32_t distinct = col.dict.size();
    const std::size_t widthAt = m_pos;
    const uint8_t width = u8("code width");
    if (width != 1 && width != 2 && width != 4)
        fail(widthAt, QStringLiteral("code width%1 is %2, not 1, 2 or 4").arg(where).arg(width));
    // The width was checked to be 1, 2 or 4 just above, so the three-way choice below covers every
    // case.
    valuesNeed(uint64_t(rows) * width, "text codes", where, rows);
    col.codes.resize(rows);
    uint32_t* codes = col.codes.data();
    const uint8_t* from = m_data + m_pos;
    const uint32_t largest = width == 1   ? widenCodes<uint8_t>(codes, from, rows)
                             : width == 2 ? widenCodes<uint16_t>(codes, from, rows)
                                          : widenCodes<uint32_t>(codes, from, rows);
    // Every code of a row that is not null must name a text; null rows read as code 0 when
    // theirs does not.
    if (rows > 0 && largest >= distinct) {
        const uint64_t* nulls = col.nulls.data();
        for (uint32_t r = 0; r < rows; ++r) {
            if (codes[r] < distinct)
                continue;
            if (!((nulls[r >> 6] >> (r & 63)) & 1u))
                fail(m_pos + std::size_t(r) * width,
                     QStringLiteral("text code %1%2 in row %3 is not below the %4 distinct texts")
                         .arg(codes[r])
                         .arg(where)
                         .arg(r + 1)
                         .arg(distinct));
            // A null row's out-of-range code is replaced by 0. This accepts all-rows packets,
            // where a null row keeps whatever code the table held.
            codes[r] = 0;
        }
    }
    m_pos += std::size_t(rows) * width;
}

void DataPacketReader::readColumn(Table::Column& col, const FieldDef& f, uint32_t rows) {
    // The where text is appended to every error message for this column, for example " of field
    // price".
    const QString where = QStringLiteral(" of field %1").arg(f.name);
    readNullBitmap(col, where, rows);
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::Date:
    case FieldType::DateTime:
        valuesNeed(uint64_t(rows) * 8, "values", where, rows);
        col.i64.resize(rows);
        loadArray(col.i64.data(), m_data + m_pos, rows);
        m_pos += std::size_t(rows) * 8;
        break;
    case FieldType::Float:
        valuesNeed(uint64_t(rows) * 8, "values", where, rows);
        col.f64.resize(rows);
        if constexpr (littleEndian) {
            copyBytes(col.f64.data(), m_data + m_pos, std::size_t(rows) * 8);
        } else {
            for (uint32_t r = 0; r < rows; ++r)
                col.f64[r] = std::bit_cast<double>(loadLE<uint64_t>(m_data + m_pos + r * 8));
        }
        m_pos += std::size_t(rows) * 8;
        break;
    case FieldType::Boolean:
        readBooleans(col, where, rows);
        break;
    case FieldType::String:
    case FieldType::Memo:
        readDictionary(col, where);
        readCodes(col, where, rows);
        break;
    }
}

// Rejects anything shorter than the four magic bytes or starting with other bytes. After that, the
// header fields sit at fixed offsets: version at 4, flags at 6, field count at 8, row count at 12.
Table DataPacketReader::read() {
    if (m_size < 4 || std::memcmp(m_data, magic, 4) != 0)
        fail(0, m_size < 4
                    ? QStringLiteral("%1 bytes are too short for a data packet").arg(m_size)
                    : QStringLiteral("not a data packet (the first bytes are not \"KDPK\")"));
    m_pos = 4;
    const uint16_t version = u16("format version");
    if (version != formatVersion)
        fail(4, QStringLiteral("format version %1 is not supported (expected %2)")
                    .arg(version)
                    .arg(formatVersion));
    const uint16_t flags = u16("packet flags");
    if (flags != 0)
        fail(6, QStringLiteral("unknown packet flags 0x%1").arg(flags, 4, 16, QLatin1Char('0')));
    const uint32_t fieldCount = u32("field count");
    if (fieldCount > maxFields)
        fail(8, QStringLiteral("%1 fields is more than the %2 a packet may hold")
                    .arg(fieldCount)
                    .arg(maxFields));
    const uint32_t rows = u32("row count");
    // Row counts above the int32 maximum are refused, because the table's row count is signed.
    if (rows > uint32_t(std::numeric_limits<int32_t>::max()))
        fail(12, QStringLiteral("%1 rows is more than a table can hold").arg(rows));
    // With no fields there are no columns whose size could bound the row count, so a nonzero row
    // count is refused.
    if (fieldCount == 0 && rows != 0)
        fail(12, QStringLiteral("%1 rows but no fields").arg(rows));
    // A field definition takes at least 22 bytes.
    if (uint64_t(fieldCount) * 22 > remaining())
        fail(m_pos, QStringLiteral("%1 field definitions need at least %2 bytes but %3 remain")
                        .arg(fieldCount)
                        .arg(uint64_t(fieldCount) * 22)
                        .arg(remaining()));
    QList<FieldDef> fields;
    fields.reserve(fieldCount);
    for (uint32_t i = 0; i < fieldCount; ++i) {
        FieldDef f;
        readFieldDef(f, i);
        fields.append(f);
    }
    // Each column takes at least one byte per row beyond its bitmap.
    if (uint64_t(fieldCount) * rows > remaining())
        fail(m_pos, QStringLiteral("%1 rows of %2 fields need at least %3 bytes but %4 remain")
                        .arg(rows)
                        .arg(fieldCount)
                        .arg(uint64_t(fieldCount) * rows)
                        .arg(remaining()));
    Table table(fields);
    for (uint32_t c = 0; c < fieldCount; ++c)
        readColumn(table.m_columns[c], fields[qsizetype(c)], rows);
    // A packet must end exactly at its last column; trailing bytes are an error, not ignored.
    if (m_pos != m_size)
        fail(m_pos, QStringLiteral("%1 bytes follow the last column").arg(m_size - m_pos));
    table.m_rows = rows;
    return table;
}

Table decodePacket(QByteArrayView bytes) {
    return DataPacketReader(bytes).read();
}

Table decodePacket(const QByteArray& bytes) {
    return DataPacketReader(QByteArrayView(bytes)).read();
}

// Only a QVariant that holds a QByteArray is accepted; no conversion from other types is tried. An
// empty QVariant is reported as holding "nothing".
Table decodePacket(const QVariant& packet) {
    if (packet.typeId() != QMetaType::QByteArray)
        throw Error(QStringLiteral("data packet expected, but the value holds %1")
                        .arg(packet.isValid() ? QString::fromLatin1(packet.typeName())
                                              : QStringLiteral("nothing")));
    const QByteArray bytes = packet.toByteArray();
    return DataPacketReader(QByteArrayView(bytes)).read();
}

} // namespace kestrane
