#pragma once
// A picture control: shows one picture and reports presses, releases and
// clicks with the button and the position in its own coordinates. The
// program's named pictures are drawn into it with drawResource; such a
// picture is rendered when it is first painted or asked for, not before.
// A picture that acts (a stage, Exit, the flashing page) is made a keyboard
// button: it takes the focus, shows a focus mark, and Enter or Space clicks
// it; assistive tools see it as a named button (imageboxaccessible.h).

#include <QImage>
#include <QWidget>

namespace velmora {

class ImageBox : public QWidget
{
    Q_OBJECT

public:
    // With `autoSize` the control takes the size of each picture it is given.
    explicit ImageBox(const QString &name, QWidget *parent = nullptr, bool autoSize = false);

    QImage picture() const;
    void setPicture(const QImage &picture);
    // Shows the named picture at (0, 0). A picture the program does not have
    // leaves the control as it was and is reported on stderr (returns false).
    bool drawResource(const QString &name);
    // The name last drawn with drawResource.
    QString resourceName() const { return m_resourceName; }

    // Whether the tool tip shows (the text itself stays).
    void setShowHint(bool show) { m_showHint = show; }
    bool showHint() const { return m_showHint; }

    // Makes the picture a keyboard button named `name`.
    void setKeyboardButton(const QString &name);
    bool isKeyboardButton() const { return focusPolicy() != Qt::NoFocus; }

signals:
    void pressed(Qt::MouseButton button, const QPoint &pos);
    void released(Qt::MouseButton button, const QPoint &pos);
    // A left-button press and release on the control.
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Empty until the picture named by m_pendingResource is first needed.
    mutable QImage m_picture;
    mutable QString m_pendingResource;
    QString m_resourceName;
    bool m_autoSize;
    bool m_showHint = true;
    bool m_leftDown = false;
};

}  // namespace velmora
