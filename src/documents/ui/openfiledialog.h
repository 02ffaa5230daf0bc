#pragma once
// The open-file picker (`TfrmOpenDlg`): a document or a template, chosen
// through the Prompt seam. The filter in use, not the file's extension,
// says how the file is opened.

#include <QString>

class QWidget;

namespace velmora {

class TfrmOpenDlg
{
public:
    // "Quomar Velmora Files (*.qmp)|*.qmp|Quomar Velmora Template (*.qmt)|*.qmt"
    static const QString Filter;

    // Runs the picker over `parent`, starting in `folder`. True when a file
    // was chosen.
    bool execute(QWidget *parent, const QString &folder);

    QString fileName() const { return m_fileName; }
    // 1 for documents, 2 for templates.
    int filterIndex() const { return m_filterIndex; }

private:
    QString m_fileName;
    int m_filterIndex = 1;
};

}  // namespace velmora
