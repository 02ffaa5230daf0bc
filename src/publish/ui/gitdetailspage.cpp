/*
 * Builds a group box holding a branch box, a key-file box with a browse button, and a grey note.
 * Edits in the two boxes become the branchChanged and keyFileChanged signals. showServer fills
 * both boxes with their signals blocked, so loading a server reports no change. A file picked with
 * the browse button goes in through setText and so is signalled. Branch text is trimmed before it
 * is signalled, while the key path is passed on as typed.
 */
#include "publish/ui/gitdetailspage.h"

#include "base/stringtable.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velmora {

namespace {

enum Text {
    TextBrowse = 16,
    TextTitle = 11824,
    TextBranch = 11821,
    TextKeyFile = 11822,
    TextSecretNote = 11823,
    TextChooseKey = 11825,
};

// Each label wraps its text and gets an object name, so it can be looked up by name.
QLabel *label(int text, QWidget *parent, const char *name)
{
    auto *made = new QLabel(LoadStr(text), parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setWordWrap(true);
    return made;
}

}  // namespace

GitDetailsPage::GitDetailsPage(QWidget *parent) : QGroupBox(LoadStr(TextTitle), parent)
{
    setObjectName(QStringLiteral("grpGit"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);

    m_branchLabel = label(TextBranch, this, "lblBranch");
    m_branch = new QLineEdit(this);
    m_branch->setObjectName(QStringLiteral("txtBranch"));
    // The placeholder names the branch that applies when the box is left empty.
    m_branch->setPlaceholderText(QStringLiteral("gh-pages"));
    // The buddy lets the label's mnemonic move focus to the box.
    m_branchLabel->setBuddy(m_branch);
    layout->addWidget(m_branchLabel);
    layout->addWidget(m_branch);
    layout->addSpacing(6);

    m_keyFileLabel = label(TextKeyFile, this, "lblKeyFile");
    m_keyFile = new QLineEdit(this);
    m_keyFile->setObjectName(QStringLiteral("txtKeyFile"));
    m_keyFileLabel->setBuddy(m_keyFile);
    m_browse = new QPushButton(LoadStr(TextBrowse), this);
    m_browse->setObjectName(QStringLiteral("butKeyFile"));
    // Stops Enter pressed in the dialog from clicking Browse.
    m_browse->setAutoDefault(false);
    auto *keyRow = new QHBoxLayout;
    // Stretch factor 1 gives the path box all the spare width, while the button keeps its own
    // size.
    keyRow->addWidget(m_keyFile, 1);
    keyRow->addWidget(m_browse);
    layout->addWidget(m_keyFileLabel);
    layout->addLayout(keyRow);

    m_secretNote = label(TextSecretNote, this, "lblGitSecret");
    QPalette quiet = m_secretNote->palette();
    quiet.setColor(QPalette::WindowText, Qt::darkGray);
    m_secretNote->setPalette(quiet);
    layout->addWidget(m_secretNote);

    connect(m_branch, &QLineEdit::textChanged, this,
            [this](const QString &text) { emit branchChanged(text.trimmed()); });
    connect(m_keyFile, &QLineEdit::textChanged, this, &GitDetailsPage::keyFileChanged);
    connect(m_browse, &QPushButton::clicked, this, &GitDetailsPage::chooseKeyFile);
}

void GitDetailsPage::showServer(const tWWWServerType1 &server)
{
    // The blockers last until the method returns, so neither setText below emits textChanged.
    const QSignalBlocker quietBranch(m_branch);
    const QSignalBlocker quietKey(m_keyFile);
    m_branch->setText(server.Branch);
    m_keyFile->setText(server.KeyFile);
}

void GitDetailsPage::chooseKeyFile()
{
    // With an empty box the dialog opens in ~/.ssh; otherwise it opens at the path already typed.
    const QString start
        = m_keyFile->text().isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh") : m_keyFile->text();
    // DontResolveSymlinks keeps the path of a linked key file instead of replacing it with the
    // link's target.
    const QString chosen = QFileDialog::getOpenFileName(this, LoadStr(TextChooseKey), start, QString(),
                                                        nullptr, QFileDialog::DontResolveSymlinks);
    // A cancelled dialog returns an empty string and leaves the box as it was; a chosen file goes
    // in through setText, so keyFileChanged fires.
    if (!chosen.isEmpty())
        m_keyFile->setText(chosen);
}

}  // namespace velmora
