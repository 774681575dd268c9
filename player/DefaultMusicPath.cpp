/*
 * Turns the user's music folder into a one-entry path list.
 */
#include "player/DefaultMusicPath.h"

#include "platform/ui/QtText.h"

#include <QDir>
#include <QStandardPaths>

std::string DefaultMusicPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // Qt returns an empty string when it cannot determine the location; /home/u then yields
    // /home/u/Music/;.
    if (folder.isEmpty()) folder = QDir::homePath() + "/Music";
    return PathFromQt(folder) + "/;";
}
