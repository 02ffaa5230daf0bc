#pragma once
// A detail panel's one-line box whose value the page takes only while it
// passes a check (an e-mail address, a line's width). Typing is never held
// up: a value that does not pass stays in the box with a quiet hint beside
// it, and the block keeps its last good value until the box holds a good
// one again.

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

namespace velmora {

class CheckedField : public QObject
{
    Q_OBJECT

public:
    using Check = bool (*)(const QString &);

    // `hint` is shown beside `edit` while its text does not pass `check`.
    CheckedField(QLineEdit *edit, QLabel *hint, Check check, QObject *parent);

    // Shows the block's value. Following a change of the block
    // (`followingChange`), a box that holds the user's typing the block did
    // not take keeps it (and its hint) as long as the block still has the
    // value last taken from it.
    void show(const QString &value, bool followingChange);

    QLineEdit *edit() const { return m_edit; }
    QLabel *hint() const { return m_hint; }

signals:
    // The user typed a value that passes: the block takes it.
    void goodValueTyped(const QString &value);

private:
    void typed(const QString &text);

    QLineEdit *m_edit;
    QLabel *m_hint;
    Check m_check;
    // The block's value as this box last showed or gave it.
    QString m_blockValue;
};

}  // namespace velmora
