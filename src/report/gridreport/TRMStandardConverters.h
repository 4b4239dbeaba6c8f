#pragma once
// Converters for the standard controls a printed form may hold: labels and memos print their
// text, edit boxes and combo boxes their text in a frame, check boxes a check mark, image
// labels their picture. They print what the control shows, where it stands, once per page
// header (they are header views).
namespace kestrane::report {

// Registers the standard converters once; later calls do nothing.
void registerStandardConverters();

} // namespace kestrane::report
