#pragma once
// An edit of the page's HTML text in the preview that the user stood by, as
// a step of the page's history: the text before and after it. Typing in the
// text is one step per visit. The step holds as long as the text it was
// made on: once the preview makes the text afresh from the blocks, it has
// nothing left to undo and is passed over.

#include "model/pagecommand.h"

#include <QPointer>
#include <QString>

namespace velmora {

class PreviewPanel;

class HtmlEditStep : public PageCommand
{
public:
    // `acceptedBefore`: the text held edits the user stood by before this one.
    HtmlEditStep(PreviewPanel &panel, const QString &before, const QString &after, bool acceptedBefore,
                 int visit);

    void redo() override;
    void undo() override;
    int id() const override { return TypedHTML; }
    bool mergeWith(const QUndoCommand *other) override;
    // The document file never holds the HTML text.
    bool changesDocument() const override { return false; }
    bool isLive() const override;

private:
    QPointer<PreviewPanel> m_panel;
    int m_session;
    QString m_before;
    QString m_after;
    bool m_acceptedBefore;
    int m_visit;
};

}  // namespace velmora
