#pragma once
// The details a Git host's pages need beyond those of every server, shown on
// the server wizard's advanced page when the server is of that kind: the
// branch the host serves (empty for "gh-pages") and the SSH key file that
// logs in to a git+ssh:// address. The key's passphrase, or the token of a
// git+https:// address, is typed in the details page's password box and
// kept as every password is. The folder in the branch and the site's web
// address are the advanced page's own boxes.

#include "publish/serverrecords.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class GitDetailsPage : public QGroupBox
{
    Q_OBJECT

public:
    explicit GitDetailsPage(QWidget *parent = nullptr);

    // Shows `server`'s branch and key file without signalling a change.
    void showServer(const tWWWServerType1 &server);

    QLineEdit *branchBox() const { return m_branch; }
    QLineEdit *keyFileBox() const { return m_keyFile; }

signals:
    void branchChanged(const QString &branch);
    void keyFileChanged(const QString &keyFile);

private:
    void chooseKeyFile();

    QLabel *m_branchLabel;
    QLineEdit *m_branch;
    QLabel *m_keyFileLabel;
    QLineEdit *m_keyFile;
    QPushButton *m_browse;
    QLabel *m_secretNote;
};

}  // namespace velmora
