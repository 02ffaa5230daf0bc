#pragma once
// The button row of a detail panel: three alignment buttons (left, center,
// right), of which at most one is down and the down one can be released by
// clicking it again, and beside them the new-line toggle. The buttons are
// named after the panel ("spdParaLeft" ... "spdParaReturn").

#include <array>
#include <QWidget>

class QToolButton;

namespace velmora {

class AlignmentButtons : public QWidget
{
    Q_OBJECT

public:
    // `prefix` names the buttons: prefix + "Left", "Center", "Right", "Return".
    AlignmentButtons(const QString &prefix, QWidget *parent);

    // 1 left, 2 center, 3 right.
    QToolButton *alignButton(int align) const { return m_align[align - 1]; }
    QToolButton *newLineButton() const { return m_newLine; }

    // Presses the button of `align` (0: all up). Not a click.
    void setAlignment(int align);
    void setNewLine(bool down);

signals:
    // The user clicked an alignment button: the alignment now (0 when the
    // down button was released).
    void alignmentClicked(int align);
    void newLineClicked(bool down);

private:
    void alignClick(int align);

    std::array<QToolButton *, 3> m_align{};
    QToolButton *m_newLine = nullptr;
};

}  // namespace velmora
