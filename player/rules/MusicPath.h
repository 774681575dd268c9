#pragma once
// The music path ("<folder>/;<folder>/;...") and the folders a library scan reads. No Qt.
// A folder entry is used unchanged as the beginning of a file-name pattern: nothing is
// added to it, so an empty entry stands for the current folder, and an entry without its
// final "/" makes its last part the beginning of the names looked for.
#include <string>
#include <vector>

// The entries of a music path in order. A last entry without its ";" counts; reading stops
// when one character or less is left (so ";;" at the end adds nothing, while an empty entry
// before another one is kept).
std::vector<std::string> MusicPathEntries(const std::string& musicPath);

// Names of the regular files matching entry + "*.mp3" (ASCII case ignored, hidden files
// included), in the order the folder lists them. A missing or unreadable folder gives none.
std::vector<std::string> Mp3FileNames(const std::string& entry);

// Names of the subfolders scanned below an entry, in listing order: those matching
// entry + "*" whose name holds no dot, that are not hidden, and that compare greater than
// ".." bytewise (so none beginning with a blank, "(", "-" or another byte below ".").
std::vector<std::string> MusicSubfolderNames(const std::string& entry);
