/*
 * Builds the Email panel's labels, edits, example line and buttons, then pairs each edit with the
 * TBlockEmail field it stands for and that field's name. fill copies a block's fields back into
 * the edits before DetailPanel::fill handles the rest. The address goes through its CheckedField
 * rather than showText, and is told whether only changes are being shown.
 */
#include "model/ui/emailpanel.h"

#include "model/fieldchecks.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

EmailPanel::EmailPanel(PageDocument &document, QWidget *buildPanel)
    : DetailPanel(document, bkEmail, "pnlEmail", 16, buildPanel)
{
    addTitle("imgEmailT", QStringLiteral("Email_T"));
    addLabel("lblEmailDesc", 5051, 16);
    addLabel("lblEmailAddr", 5044, 62);
    m_address = addCheckedEdit("txtEmail", 62, IsEmailAddress, 10250, 10251);
    // The plain edit inside the checked field is kept, so the right-click loop and firstControl
    // can treat it like the other three edits.
    m_txtEmail = m_address->edit();
    addLabel("lblEmailPre", 5047, 61);
    m_txtEmailPre = addEdit("txtEmailPre", 61);
    addLabel("lblEmailLink", 5045, 63);
    m_txtEmailLink = addEdit("txtEmailLink", 63);
    addLabel("lblEmailPost", 5046, 64);
    m_txtEmailPost = addEdit("txtEmailPost", 64);
    // The e-mail edits answer a right click with their topic.
    for (QLineEdit *edit : {m_txtEmail, m_txtEmailPre, m_txtEmailLink, m_txtEmailPost}) {
        edit->setContextMenuPolicy(Qt::PreventContextMenu);
        // The topic number is read back from each edit's own Tag property. The built-in context
        // menu is suppressed first so that the right click reaches the watcher instead.
        watchRightClick(edit, edit->property("Tag").toInt());
    }

    const char *const examples[] = {"lblEmailEG1", "lblEmailEG2", "lblEmailEG3"};
    addExample(examples, 5048, 16);
    addButtons("spdEmail");
    body()->addStretch(1);

    storeCheckedText(m_address, QStringLiteral("Address"), &TBlockEmail::Address);
    storeText(m_txtEmailPre, QStringLiteral("PreText"), &TBlockEmail::PreText);
    storeText(m_txtEmailLink, QStringLiteral("LinkText"), &TBlockEmail::LinkText);
    storeText(m_txtEmailPost, QStringLiteral("PostText"), &TBlockEmail::PostText);
}

QWidget *EmailPanel::firstControl() const
{
    return m_txtEmail;
}

void EmailPanel::fill(const TWebChunk &chunk, Fill how)
{
    if (const TBlockEmail *record = chunk.Email()) {
        showText(m_txtEmailPre, record->PreText, how);
        m_address->show(record->Address, how == Fill::Changes);
        showText(m_txtEmailLink, record->LinkText, how);
        showText(m_txtEmailPost, record->PostText, how);
    }
    DetailPanel::fill(chunk, how);
}

}  // namespace velmora
