#pragma once
// The fireworks window (`TfrmJoy`, "Upload Successful"): congratulates the
// user after a page went to the server, with fireworks going off beside
// the text, and can be switched off for good (the setting ShowJoy becomes
// "No").

#include "base/ui/dialogrunner.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace velmora {

class ImageBox;

class TfrmJoy : public QDialog, public DialogRunner<TfrmJoy>
{
    Q_OBJECT

public:
    explicit TfrmJoy(QWidget *parent = nullptr);

    // Whether the window is to be shown: the setting ShowJoy is not "No".
    static bool wanted();

    // run() shows the window modally, or hands it to the runner a test
    // installed (DialogRunner); with neither, it is passed by as if OK were
    // pressed, its box unticked.

    // One tick of the fireworks (timAnimation, every 200 ms): the next of
    // the eleven pictures. The first is shown from the start.
    void timAnimationTimer();
    void btnJoyClick();

    // The picture shown: 0 for Fire1 ... 10 for Fire11.
    int frame() const { return m_frame; }
    ImageBox *imgJoy() const { return m_imgJoy; }
    QCheckBox *chkJoy() const { return m_chkJoy; }
    QPushButton *btnJoy() const { return m_btnJoy; }
    QTimer *timAnimation() const { return m_timAnimation; }

private:
    ImageBox *m_imgJoy;
    QCheckBox *m_chkJoy;
    QPushButton *m_btnJoy;
    QTimer *m_timAnimation;
    int m_frame = 0;
    bool m_soundDue = false;
};

}  // namespace velmora
