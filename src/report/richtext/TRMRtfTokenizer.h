#pragma once
// Cuts RTF bytes into the pieces the reader acts on: group braces, control words with their
// optional number, control symbols, "\'hh" bytes and runs of plain text bytes. Line breaks
// in the source carry no meaning and are dropped. Damaged input (a "\" at the end, "\'"
// without two hexadecimal digits) gives the pieces that can be recognised, never an error.
#include <QByteArrayView>

namespace kestrane::report {

class TRMRtfTokenizer {
public:
    enum class Kind { GroupStart, GroupEnd, Word, Symbol, Byte, Text, End };
    struct Token {
        Kind kind = Kind::End;
        QByteArrayView word; // control word letters
        bool hasParam = false;
        int param = 0;
        char symbol = 0;        // control symbol character
        unsigned char byte = 0; // "\'hh"
        QByteArrayView text;    // plain text bytes
    };

    explicit TRMRtfTokenizer(QByteArrayView input) : m_in(input) {}
    Token next();

private:
    Token controlWord();
    QByteArrayView m_in;
    qsizetype m_pos = 0;
};

} // namespace kestrane::report
