#pragma once
// The music path used when none is set: the user's music folder, ending in the separator and
// followed by ";". (Lower-casing a path here would name another folder.)
#include <string>

std::string DefaultMusicPath();
