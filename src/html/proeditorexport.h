#pragma once
// The picture copies of a page exported to the professional editor: each
// picture the page uses is copied from the program's HTML folder into the
// editor's, under the same relative path, except that Image blocks'
// pictures go into its "Graphics" folder. Copies replace what is there.
//
// The editor's folder is asked for anew for each copy. Sources are found in
// any letter case; a source or a destination that would lie outside its
// HTMLFiles folder is not copied. A copy that fails is passed over: the
// page is written all the same.

#include "base/filecase.h"
#include "html/exportsink.h"

#include <functional>
#include <QString>

namespace velmora {

// The editor's program folder as the editor gives it now; "" when it does
// not answer.
using EditorFolderQuery = std::function<QString()>;

// The page folder under a program folder (the editor's and this program's
// alike), and the picture folders in it.
inline constexpr const char *PagesFolderName = "HTMLFiles";
inline constexpr const char *EditorGraphicsFolder = "Graphics";
inline constexpr const char *EditorBackgroundsFolder = "backgrnd";

// The path of `relative` ("/" or "\" separated) under `root`, or "" when it
// would lead outside `root` or names `root` itself.
QString PathInside(const QString &root, const QString &relative);

// `relative` under the editor's page folder (EditorFolder/HTMLFiles), each
// level that exists in another letter case taken as it is on disk; "" when
// it would lead outside that folder.
QString EditorPagesPath(const QString &editorFolder, const QString &relative);

// Makes the editor's picture folders, every missing level of them. False
// when one could not be made.
bool MakeEditorFolders(const QString &editorFolder);

class ProEditorExport : public ExportSink
{
public:
    ProEditorExport(const QString &appFolder, EditorFolderQuery editorFolder);

    void copyImage(const QString &fileName) override;
    void copyLogo() override;
    void copyBackground(const TStyleChunk &style) override;

    // True once the editor failed to answer for a copy.
    bool editorGone() const { return m_editorGone; }

private:
    // Copies `source`, relative to the program's page folder, to
    // `destination`, relative to the editor's.
    void copy(const QString &source, const QString &destination);
    QString appPath(const QString &relative);

    QString m_appFolder;
    // The program's folders, listed once for the whole export; the editor's
    // are read afresh, since the export adds files to them.
    FolderCaseCache m_appFolders;
    EditorFolderQuery m_editorFolder;
    bool m_editorGone = false;
};

}  // namespace velmora
