#pragma once
// The command line of velmora-shots, which photographs the program's
// windows and measures its start. The program hands these options over
// unchanged, so `velmora --screenshot ...` works as well.
//
//   velmora-shots [--home DIR] [--settings FILE] [DOCUMENT] and one of
//           --screenshot OUT.png [--stage N]     --screenshot-splash OUT.png
//           --screenshot OUT.png --stage 2 --phone  (the page beside as a phone shows it)
//           --screenshot-about OUT.png            --measure-startup
//           --measure-preview DOCUMENT
//           --screenshot-style-wizard OUT.png [--page N]
//           --screenshot OUT.png --stage 4 --server NAME DOCUMENT
//           --screenshot-upload OUT.png --server NAME DOCUMENT
//           --screenshot-joy OUT.png
//           --screenshot-server-wizard OUT.png [--page N]
//           --screenshot-preferences OUT.png
//   and with any of them --scale PERCENT: the interface size photographed
//   (100, 125, 150, 175 or 200; the stored one otherwise)

#include <QString>
#include <QStringList>

namespace velmora {

struct ShotOptions {
    QString home;                    // --home DIR
    QString settings;                // --settings FILE
    QString document;                // a document opened in the build stage
    QString screenshot;              // write the main window to this PNG, then quit
    int screenshotStage = -1;        // --stage N: the stage shown before the screenshot
    QString screenshotSplash;        // write the splash window to this PNG, then quit
    QString screenshotAbout;         // write the About window to this PNG, then quit
    QString screenshotStyleWizard;   // write the style wizard to this PNG, then quit
    QString screenshotServerWizard;  // write the server wizard to this PNG, then quit
    int screenshotPage = 0;          // --page N: the wizard's page (0 = the first)
    bool phone = false;              // --phone: the preview's Phone toggle pressed
    int scale = 0;                   // --scale PERCENT: the interface size drawn (0 = the stored one)
    QString server;                  // --server NAME: the page is uploaded there first
    QString screenshotUpload;        // write the upload window to this PNG during an upload, then quit
    QString screenshotJoy;           // write the fireworks window to this PNG, then quit
    QString screenshotPreferences;   // write the Preferences window to this PNG, then quit
    bool measureStartup = false;     // print the start-up time once the main window shows, then quit
    bool measurePreview
        = false;    // open `document`, idle, click preview, print the time to its painting, quit
    QString error;  // set when the command line cannot be understood

    // Whether a window is to be photographed.
    bool wantsScreenshot() const
    {
        return !screenshot.isEmpty() || !screenshotSplash.isEmpty() || !screenshotAbout.isEmpty()
               || !screenshotStyleWizard.isEmpty() || !screenshotServerWizard.isEmpty()
               || !screenshotUpload.isEmpty() || !screenshotJoy.isEmpty() || !screenshotPreferences.isEmpty();
    }
};

// `arguments` starts with the program's own name, as QCoreApplication gives it.
ShotOptions ParseShotOptions(const QStringList &arguments);

// A few lines on how to call the program.
QString ShotOptionsUsage();

}  // namespace velmora
