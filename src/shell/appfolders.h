#pragma once
// The program's home folder and the folders formed from it. Set once at
// start-up (InitAppFolder) and read everywhere afterwards.

#include <QString>
#include <QStringList>

namespace velmora {

// --home DIR, else VELMORA_HOME, else the per-user data folder.
QString DefaultAppFolder(const QString &homeOption = QString());

// Makes `folder` the home folder. A home folder that does not exist yet is
// created and seeded from the data shipped with the program; the standard
// subfolders are made whenever missing. Returns false when it cannot be made.
bool InitAppFolder(const QString &folder);

QString AppFolder();
QString HTMLFolder();         // pages, the preview copy
QString GraphicsFolder();     // HTMLFiles/graphics: copies of block pictures
QString BackgroundsFolder();  // HTMLFiles/backgrnd: style backgrounds
QString TemplateFolder();     // template/*.qmt
QString DocumentFolder();     // save/*.qmp
QString ServersFolder();      // servers/*.inf
QString HelpFolder();         // Help/: the help topics
QString StylesFile();         // Styles.data

// The file the program was started from (the "Path" setting).
QString ProgramFilePath();

}  // namespace velmora
