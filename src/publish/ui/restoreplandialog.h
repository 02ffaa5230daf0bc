#pragma once
// Shows what a restore would change before it changes anything: the files
// and servers it adds or replaces, those changed here that it keeps (with a
// box to replace them too), and the passwords that will need typing again.

#include "publish/homerestore.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace velmora {

class RestorePlanDialog : public QDialog
{
    Q_OBJECT

public:
    RestorePlanDialog(const RestorePlan &plan, QWidget *parent = nullptr);

    // The user asked to replace what was changed here too.
    bool replaceLocalChanges() const;

private:
    QPlainTextEdit *txtChanges;
    QCheckBox *chkReplaceLocal;
};

}  // namespace velmora
