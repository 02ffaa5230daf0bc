#pragma once
// The Preferences window (Edit > Preferences): the interface size, whether
// new blocks start on a new line, and whether pages are made to fit phones.
// OK writes them to the settings file; the interface size takes effect at
// the next start, as the window says.

#include "base/preferences.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace velmora {

class SettingsStore;

class PreferencesWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows the preferences stored in `store`.
    explicit PreferencesWindow(SettingsStore &store, QWidget *parent = nullptr);

    // The preferences as the window shows them now.
    Preferences chosen() const;

    // OK: the preferences are written and the window closes; when they
    // cannot be written the user is told and the window stays.
    void accept() override;

    QComboBox *cmbInterfaceSize() const { return m_cmbInterfaceSize; }
    QCheckBox *chkNewLineAfter() const { return m_chkNewLineAfter; }
    QCheckBox *chkFitPhones() const { return m_chkFitPhones; }

private:
    SettingsStore &m_store;
    QComboBox *m_cmbInterfaceSize;
    QCheckBox *m_chkNewLineAfter;
    QCheckBox *m_chkFitPhones;
};

}  // namespace velmora
