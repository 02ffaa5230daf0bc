/*
 * The preferences dialog reads the stored preferences once, when it is built, and sets each
 * control from them. chosen() collects the controls' current state. The overridden accept() writes
 * that state through the settings store and closes the dialog only when the write succeeds. The
 * controls never touch the store directly, so Cancel leaves the stored preferences as they were.
 */
#include "app/preferenceswindow.h"

#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "base/ui/controltable.h"
#include "base/ui/labelname.h"
#include "base/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// These are keys passed to LoadStr for every visible text of the window, including the OK and
// Cancel buttons.
enum Text {
    TextOk = 6,
    TextCancel = 7,
    TextCaption = 12000,
    TextInterfaceSize = 12002,
    TextSizeItem = 12003,
    TextNextStart = 12004,
    TextNewLineAfter = 12005,
    TextFitPhones = 12006,
    TextNotSaved = 12007,
};

}  // namespace

PreferencesWindow::PreferencesWindow(SettingsStore &store, QWidget *parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(LoadStr(TextCaption));
    // Dressed as the program's other small windows.
    QFont windowFont(InterfaceFontName());
    windowFont.setPixelSize(12);
    setFont(windowFont);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);
    // This is read only here: later changes to the store do not reach an open window.
    const Preferences stored = ReadPreferences(store);

    m_cmbInterfaceSize = new QComboBox(this);
    m_cmbInterfaceSize->setObjectName(QStringLiteral("cmbInterfaceSize"));
    // Each item carries its size as item data, and chosen() reads the saved size back from that
    // data, not from the item's text.
    for (const int size : InterfaceSizes())
        m_cmbInterfaceSize->addItem(LoadStr(TextSizeItem).arg(size), size);
    // Not chosen yet (the program was started another way): the size drawn.
    m_cmbInterfaceSize->setCurrentIndex(qMax(0, m_cmbInterfaceSize->findData(stored.InterfaceSize)));
    auto *lblInterfaceSize = new QLabel(LoadStr(TextInterfaceSize), this);
    lblInterfaceSize->setObjectName(QStringLiteral("lblInterfaceSize"));
    NameAfterLabel(lblInterfaceSize, m_cmbInterfaceSize);
    auto *lblNextStart = new QLabel(LoadStr(TextNextStart), this);
    lblNextStart->setObjectName(QStringLiteral("lblNextStart"));
    lblNextStart->setWordWrap(true);
    // The restart note is also given to the combo box as its accessible description, so it is
    // announced together with the choice.
    m_cmbInterfaceSize->setAccessibleDescription(lblNextStart->text());

    m_chkNewLineAfter = new QCheckBox(LoadStr(TextNewLineAfter), this);
    m_chkNewLineAfter->setObjectName(QStringLiteral("chkNewLineAfter"));
    m_chkNewLineAfter->setChecked(stored.NewLineAfter);
    m_chkFitPhones = new QCheckBox(LoadStr(TextFitPhones), this);
    m_chkFitPhones->setObjectName(QStringLiteral("chkFitPhones"));
    m_chkFitPhones->setChecked(stored.FitPhones);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(LoadStr(TextOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(LoadStr(TextCancel));
    // accepted is routed to the overridden accept(), which saves before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PreferencesWindow::reject);

    auto *size = new QHBoxLayout;
    size->addWidget(lblInterfaceSize);
    size->addWidget(m_cmbInterfaceSize);
    size->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(size);
    layout->addWidget(lblNextStart);
    layout->addSpacing(8);
    layout->addWidget(m_chkNewLineAfter);
    layout->addWidget(m_chkFitPhones);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // With SetFixedSize, the window takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The hand starts on the first choice.
    m_cmbInterfaceSize->setFocus(Qt::OtherFocusReason);
}

// This reads only the widgets and never the store, so it reflects unsaved edits.
Preferences PreferencesWindow::chosen() const
{
    Preferences preferences;
    preferences.InterfaceSize = m_cmbInterfaceSize->currentData().toInt();
    preferences.NewLineAfter = m_chkNewLineAfter->isChecked();
    preferences.FitPhones = m_chkFitPhones->isChecked();
    return preferences;
}

void PreferencesWindow::accept()
{
    // The error message is filled with the store's file path. Returning before QDialog::accept
    // keeps the dialog open with the user's choices intact.
    if (!WritePreferences(m_store, chosen())) {
        Prompt::current().ask(this, PromptKind::Error, PromptButtons::Ok,
                              LoadStr(TextNotSaved).arg(m_store.filePath()));
        return;
    }
    QDialog::accept();
}

}  // namespace velmora
