#pragma once
// The program's home folder and the folders formed from it. Set once at
// start-up (InitAppFolder) and read everywhere afterwards.

#include <QString>
#include <QStringList>

namespace velmora {

// --home DIR, else VELMORA_HOME, else the per-user data folder.
QString DefaultAppFolder(const QString &homeOption = QString());

// Makes `folder` the home folder, creating it when missing. Until a home
// has been seeded completely (new, empty, made by an older version, or left
// half-seeded), each start adds the seed files shipped with the program
// that it lacks, never replacing a file that is there; after that the home
// is left as the user keeps it. The standard subfolders are made whenever
// missing. Returns false when the folder cannot be made.
bool InitAppFolder(const QString &folder);

// The small file that marks `home` as completely seeded: while it is there,
// no start adds seed files to the home.
QString SeedMarkerPath(const QString &home);

QString AppFolder();
QString HTMLFolder();         // pages, the preview copy
QString GraphicsFolder();     // HTMLFiles/graphics: copies of block pictures
QString BackgroundsFolder();  // HTMLFiles/backgrnd: style backgrounds
QString TemplateFolder();     // template/*.qmt
QString DocumentFolder();     // save/*.qmp
QString ServersFolder();      // servers/*.inf
QString HelpFolder();         // Help/: the help topics
QString StylesFile();         // Styles.data
// The preview copy the Web tab is loaded from: "~tmpprvw.html" in the HTML
// folder, so that the page's relative pictures (graphics/..., backgrnd/...)
// are found.
QString PreviewCopyPath();

// The file the program was started from (the "Path" setting).
QString ProgramFilePath();

}  // namespace velmora
