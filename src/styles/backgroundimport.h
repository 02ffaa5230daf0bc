#pragma once
// Bringing a background picture into a style: a picture from elsewhere is
// copied into the backgrounds folder under its name in lower case (the name
// the pages write); one that lies in that folder already is used where it
// is, under its own name. The style stores the picture relative to the HTML
// folder with a backslash, as style files always have (backgrnd\waves.jpg).

#include <QString>

namespace velmora {

struct ImportedBackground {
    bool ok = false;
    QString error;       // a sentence for the user when not ok
    QString diskPath;    // the picture in the backgrounds folder
    QString storedName;  // as the style stores it: "backgrnd\waves.jpg"
    bool copied = false;
};

// The file filter of the background chooser: the formats browsers show.
QString BackgroundFileFilter();

// Brings `chosenPath` into `backgroundsFolder`, a folder inside `htmlFolder`.
ImportedBackground ImportBackground(const QString &chosenPath, const QString &htmlFolder,
                                    const QString &backgroundsFolder);

}  // namespace velmora
