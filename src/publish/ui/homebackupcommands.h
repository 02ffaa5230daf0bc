#pragma once
// File > Back Up... and File > Restore...: the whole home in one file, and
// back. The work is done by homebackup.h and homerestore.h; this asks the
// user for the file and the passphrase and shows what happened.

#include <functional>
#include <QObject>
#include <QString>

class QMenu;
class QWidget;

namespace velmora {

class HomeBackupCommands : public QObject
{
    Q_OBJECT

public:
    // Adds the two items to `menu`; they act over `window`.
    HomeBackupCommands(QMenu *menu, QWidget *window);

    // Asks for a passphrase: the text typed, or a null string when the user
    // cancels. Tests answer in place of the dialog.
    using PassphraseAsker = std::function<QString(QWidget *parent, const QString &question)>;
    void setPassphraseAsker(PassphraseAsker asker) { m_askPassphrase = std::move(asker); }

    void backUp();
    void restore();

private:
    QWidget *m_window;
    PassphraseAsker m_askPassphrase;
};

}  // namespace velmora
