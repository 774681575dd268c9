#pragma once
// The one boundary between the program's byte texts and Qt's strings. Program texts are
// single-byte Windows-1252; paths are the file system's bytes. All functions are pure and
// may run on any thread.
#include <QColor>
#include <QString>

#include <string>
#include <string_view>

// Decodes Windows-1252 bytes for display. Every byte maps to one character, including the
// five bytes 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D: their C1 control), so
// FromQt(ToQt(b)) == b for every byte string b.
QString ToQt(std::string_view bytes);

// Encodes typed or displayed text back to Windows-1252; a character 1252 cannot hold
// (one per code point, surrogate pairs included) becomes '?'.
std::string FromQt(const QString& text);

// File paths pass through the file system's own encoding, never through 1252, so that any
// name on disk survives the trip unchanged.
QString PathToQt(const std::string& path);
std::string PathFromQt(const QString& path);

// A path or file name as the user reads it: decoded as the file system spells it. A name that
// decoding cannot give back byte for byte (single-byte names the program wrote from typed
// text) is shown as Windows-1252 instead, so it stays readable. Display only.
QString ShownPath(std::string_view path);

// A colour of the form $00BBGGRR (red in the low byte), as the window layouts give them.
QColor DelphiColor(int bgr);
