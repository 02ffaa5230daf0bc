/*
 * Keeps a line edit and its hint label in step with a check: typing that passes is reported
 * through goodValueTyped, while typing that fails only shows the hint.
 */
#include "model/ui/checkedfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace velmora {

CheckedField::CheckedField(QLineEdit *edit, QLabel *hint, Check check, QObject *parent)
    : QObject(parent), m_edit(edit), m_hint(hint), m_check(check)
{
    // The hint keeps its room when hidden, so the box never moves.
    QSizePolicy policy = m_hint->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_hint->setSizePolicy(policy);
    m_hint->hide();
    connect(m_edit, &QLineEdit::textChanged, this, &CheckedField::typed);
}

void CheckedField::show(const QString &value, bool followingChange)
{
    const bool holdsRefusedTyping = !m_check(m_edit->text());
    // E.g. the block holds 12 and the box 12x: a later change that still shows 12 leaves 12x and
    // its hint alone.
    if (followingChange && holdsRefusedTyping && value == m_blockValue)
        return;
    m_blockValue = value;
    if (!followingChange || m_edit->text() != value) {
        // Blocked so that setting the value is not reported back as typing.
        const QSignalBlocker blocker(m_edit);
        m_edit->setText(value);
    }
    m_hint->setVisible(!m_check(value));
}

void CheckedField::typed(const QString &text)
{
    const bool good = m_check(text);
    m_hint->setVisible(!good);
    if (!good)
        return;
    m_blockValue = text;
    emit goodValueTyped(text);
}

}  // namespace velmora
