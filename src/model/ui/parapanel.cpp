/*
 * Builds the Paragraph panel around one multi-line edit and converts its text between the edit's
 * LF line breaks and the record's CR LF. fill shows the stored text with CR LF turned into LF.
 * Every change to the text calls txtParagraphChange, which writes the whole text back with LF
 * turned into CR LF.
 */
#include "model/ui/parapanel.h"

#include "base/ui/labelname.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The edit separates lines with LF; the record keeps CR LF.
QString toStored(const QString &text)
{
    QString stored = text;
    // Collapsing CR LF first keeps an existing pair from becoming CR CR LF. For example,
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return stored.replace(u'\n', QStringLiteral("\r\n"));
}

QString fromStored(const QString &text)
{
    QString shown = text;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

ParaPanel::ParaPanel(PageDocument &document, QWidget *buildPanel)
    : DetailPanel(document, bkPara, "pnlPara", 12, buildPanel)
{
    addTitle("imgParagraphT", QStringLiteral("Para_T"));
    addLabel("lblPara", 5024, 12);
    addLabel("lblParaDesc", 5019, 12);
    QLabel *lblParaPara = addLabel("lblParaPara", 5018, 50);
    m_txtParagraph = new QPlainTextEdit(this);
    NameAfterLabel(lblParaPara, m_txtParagraph);
    m_txtParagraph->setObjectName(QStringLiteral("txtParagraph"));
    m_txtParagraph->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus onward instead of typing a tab into the paragraph.
    m_txtParagraph->setTabChangesFocus(true);
    m_txtParagraph->setProperty("Tag", 50);
    m_txtParagraph->setProperty("HelpContext", 50);
    body()->addWidget(m_txtParagraph, 1);
    addButtons("spdPara");

    connect(m_txtParagraph, &QPlainTextEdit::textChanged, this, &ParaPanel::txtParagraphChange);
}

QWidget *ParaPanel::firstControl() const
{
    return m_txtParagraph;
}

void ParaPanel::fill(const TWebChunk &chunk, Fill how)
{
    if (const TBlockPara *record = chunk.Para())
        showText(m_txtParagraph, fromStored(record->Text), how);
    DetailPanel::fill(chunk, how);
}

void ParaPanel::txtParagraphChange()
{
    edit<TBlockPara>(QStringLiteral("Text"),
                     [this](TBlockPara &r) { r.Text = toStored(m_txtParagraph->toPlainText()); });
}

}  // namespace velmora
