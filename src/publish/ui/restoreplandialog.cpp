/*
 * Builds a read-only preview of a RestorePlan inside a dialog. It shows a summary of how many
 * items are added, replaced and kept, one line per item, and a box to replace local changes too.
 * It also adds notes about passwords that will not come back. The caller runs the dialog and, once
 * it is accepted, reads replaceLocalChanges() to learn whether kept items should be replaced as
 * well.
 */
#include "publish/ui/restoreplandialog.h"

#include "base/stringtable.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

enum Text {
    TextCaption = 12240,
    TextSummary = 12241,
    TextAdd = 12242,
    TextReplace = 12243,
    TextKeep = 12244,
    TextReplaceLocal = 12245,
    TextPasswordsToType = 12246,
    TextPassphraseNotGiven = 12247,
    TextRestoreButton = 12248,
    TextNothingToChange = 12249,
};

}  // namespace

RestorePlanDialog::RestorePlanDialog(const RestorePlan &plan, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RestorePlanDialog"));
    setWindowTitle(LoadStr(TextCaption));
    auto *layout = new QVBoxLayout(this);
    // These three counts feed both the summary and the check box. For example, 2 adds, 0 replaces
    // and 1 keep fill the summary with 2, 0, 1 and show the box. All zeros choose the
    // nothing-to-change text instead.
    const int adds = plan.count(RestoreItem::Add);
    const int replaces = plan.count(RestoreItem::Replace);
    const int keeps = plan.count(RestoreItem::KeepLocal);
    auto *summary
        = new QLabel(adds + replaces + keeps == 0 ? LoadStr(TextNothingToChange)
                                                  : LoadStr(TextSummary).arg(adds).arg(replaces).arg(keeps),
                     this);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    QStringList lines;
    // Items of any other kind add no line, so the list can be shorter than plan.Items.
    for (const RestoreItem &item : plan.Items) {
        if (item.Kind == RestoreItem::Add)
            lines << LoadStr(TextAdd).arg(item.What);
        else if (item.Kind == RestoreItem::Replace)
            lines << LoadStr(TextReplace).arg(item.What);
        else if (item.Kind == RestoreItem::KeepLocal)
            lines << LoadStr(TextKeep).arg(item.What);
    }
    txtChanges = new QPlainTextEdit(lines.join(u'\n'), this);
    txtChanges->setObjectName(QStringLiteral("txtChanges"));
    txtChanges->setReadOnly(true);
    layout->addWidget(txtChanges);

    // The box is created even when hidden, so replaceLocalChanges() always has a box to read. With
    // no kept items it stays hidden and unchecked.
    chkReplaceLocal = new QCheckBox(LoadStr(TextReplaceLocal).arg(keeps), this);
    chkReplaceLocal->setObjectName(QStringLiteral("chkReplaceLocal"));
    chkReplaceLocal->setVisible(keeps > 0);
    layout->addWidget(chkReplaceLocal);

    QStringList notes;
    // The passphrase note appears only when the backup held passwords that were not restored. The
    // label itself is added only when at least one note exists.
    if (plan.PasswordsInBackup && !plan.PasswordsRestored)
        notes << LoadStr(TextPassphraseNotGiven);
    if (!plan.PasswordsToType.isEmpty())
        notes << LoadStr(TextPasswordsToType).arg(plan.PasswordsToType.join(QStringLiteral(", ")));
    if (!notes.isEmpty()) {
        auto *passwords = new QLabel(notes.join(u'\n'), this);
        passwords->setObjectName(QStringLiteral("lblPasswords"));
        passwords->setWordWrap(true);
        layout->addWidget(passwords);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LoadStr(TextRestoreButton));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnRestore"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Keyboard focus starts on the restore button rather than in the text box.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    resize(560, 380);
}

// Reads the box whether or not it was ever shown.
bool RestorePlanDialog::replaceLocalChanges() const
{
    return chkReplaceLocal->isChecked();
}

}  // namespace velmora
