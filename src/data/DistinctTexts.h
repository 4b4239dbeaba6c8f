#pragma once
// The distinct values of one field over the rows a dataset lets through, as plain texts.
#include <QStringList>
#include <QStringView>

namespace kestrane {

class Dataset;

// The texts Dataset::fieldText() gives for `field` in the visible rows, each text once, in
// the order of first appearance (a null reads as the empty text, as fieldText() has it).
// Text columns are walked by dictionary code, so a text is made once however many rows
// carry it. Throws kestrane::Error when the dataset has no such field.
QStringList distinctFieldTexts(const Dataset& dataset, QStringView field);

} // namespace kestrane
