// The Preferences window, as Edit > Preferences opens it: it shows what the
// settings file holds, is worked with the keyboard alone, and OK writes the
// choices back (the interface size for the next start, as it says); a file
// that cannot be written keeps the window open with the user told.
#include "app/mainwindow.h"
#include "app/preferenceswindow.h"
#include "base/preferences.h"
#include "base/settingsstore.h"
#include "base/stringtable.h"
#include "support/standins/scriptedprompt.h"
#include "support/testsupport.h"

#include <memory>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace velmora;

class TestPreferencesWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TempHome> m_home;
    std::unique_ptr<ScriptedPrompt> m_prompt;

    // Keys go to whatever widget has focus, as a user's would.
    QWidget *focused() const { return QApplication::focusWidget(); }
    // QVERIFY returns from this helper on failure, so a key is never sent when nothing has focus.
    void press(Qt::Key key)
    {
        QVERIFY(focused());
        QTest::keyClick(focused(), key);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<test::TempHome>();
        OpenAppSubKey(QString(), true);
        m_prompt = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        m_prompt.reset();
        m_home.reset();
    }

    void choicesWrittenByKeys()
    {
        // Seeds 150 % with NewLineAfter off before the window is built, so its controls must show
        // what the store holds.
        QVERIFY(WritePreferences(SettingsStore::shared(), {.InterfaceSize = 150, .NewLineAfter = false}));
        PreferencesWindow window(SettingsStore::shared());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.windowTitle(), LoadStr(12000));
        QCOMPARE(window.cmbInterfaceSize()->currentText(), QStringLiteral("150 %"));
        QCOMPARE(window.cmbInterfaceSize()->count(), InterfaceSizes().size());
        QVERIFY(!window.chkNewLineAfter()->isChecked());
        QVERIFY(!window.chkFitPhones()->isChecked());
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("lblNextStart"))
                    ->text()
                    .contains(QLatin1String("next start")));
        // Screen readers hear what each control is for.
        QCOMPARE(window.cmbInterfaceSize()->accessibleName(), QStringLiteral("Interface size"));
        for (QWidget *control : {static_cast<QWidget *>(window.chkNewLineAfter()),
                                 static_cast<QWidget *>(window.chkFitPhones())})
            QVERIFY(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty());

        // The keyboard starts on the size: 200 %, then both boxes ticked.
        QCOMPARE(focused(), window.cmbInterfaceSize());
        // End picks the last size, 200 %. Tab then moves from the size to the new-line box and on
        // to the phones box.
        press(Qt::Key_End);
        press(Qt::Key_Tab);
        QCOMPARE(focused(), window.chkNewLineAfter());
        press(Qt::Key_Space);
        press(Qt::Key_Tab);
        QCOMPARE(focused(), window.chkFitPhones());
        press(Qt::Key_Space);
        // Written only on OK, then stored for the next start.
        QCOMPARE(ReadPreferences(SettingsStore::shared()).InterfaceSize, 150);
        // Return accepts the window, after which all three choices are stored, with FitPhones
        // written as Yes.
        press(Qt::Key_Return);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        const Preferences stored = ReadPreferences(SettingsStore::shared());
        QCOMPARE(stored.InterfaceSize, 200);
        QVERIFY(stored.NewLineAfter);
        QVERIFY(stored.FitPhones);
        QCOMPARE(SettingsStore::shared().value(QStringLiteral("General"), QStringLiteral("FitPhones")),
                 QStringLiteral("Yes"));
        QVERIFY(m_prompt->questions.isEmpty());
    }

    void cancelWritesNothing()
    {
        PreferencesWindow window(SettingsStore::shared());
        // Rejecting with the box ticked must leave no FitPhones key at all, not even a No.
        window.chkFitPhones()->setChecked(true);
        window.reject();
        QVERIFY(!ReadPreferences(SettingsStore::shared()).FitPhones);
        QVERIFY(!SettingsStore::shared().hasValue(QStringLiteral("General"), QStringLiteral("FitPhones")));
    }

    void unwritableSettingsKeepTheWindow()
    {
        // A folder where the settings file should be.
        const QString folder = m_home->path(QStringLiteral("settings-folder"));
        // A directory sits where the settings file should be, so writing fails. Accept then leaves
        // the result Rejected and shows message 12007 with the folder filled in.
        QVERIFY(QDir().mkpath(folder));
        SettingsStore store(folder);
        PreferencesWindow window(store);
        window.chkFitPhones()->setChecked(true);
        window.accept();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(m_prompt->questionTexts(), QStringList{LoadStr(12007).arg(folder)});
    }

    void openedFromTheEditMenu()
    {
        MainWindow main;
        QAction *item = main.findChild<QAction *>(QStringLiteral("menEditPreferences"));
        QVERIFY(item);
        QCOMPARE(item->text(), LoadStr(12001));
        QString opened;
        // The window is modal, so trigger blocks. This zero-delay timer fires inside the window's
        // own event loop, records its name and rejects it, which lets trigger return.
        QTimer::singleShot(0, this, [&opened] {
            if (auto *window = qobject_cast<PreferencesWindow *>(QApplication::activeModalWidget())) {
                opened = window->objectName();
                window->reject();
            }
        });
        item->trigger();
        QCOMPARE(opened, QStringLiteral("frmPreferences"));
    }
};

QTEST_MAIN(TestPreferencesWindow)
#include "tst_preferenceswindow.moc"
