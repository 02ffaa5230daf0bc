/*
 * Converts the "General" section to and from a Preferences struct. Reading keeps the struct's
 * defaults for anything it does not recognise. Writing runs inside one batch, so all three values
 * reach the file in a single replacement.
 */
#include "base/preferences.h"

#include "base/settingsstore.h"

#include <QString>

namespace velmora {

namespace {

const QString Section = QStringLiteral("General");
const QString InterfaceSizeKey = QStringLiteral("InterfaceSize");
const QString NewLineAfterKey = QStringLiteral("NewLineAfter");
const QString FitPhonesKey = QStringLiteral("FitPhones");

QString YesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

}  // namespace

const QList<int> &InterfaceSizes()
{
    static const QList<int> sizes{100, 125, 150, 175, 200};
    return sizes;
}

Preferences ReadPreferences(const SettingsStore &store)
{
    Preferences preferences;
    bool isNumber = false;
    const int size = store.value(Section, InterfaceSizeKey).trimmed().toInt(&isNumber);
    // A size that is not offered, such as 110, leaves InterfaceSize at 0 (not chosen).
    if (isNumber && InterfaceSizes().contains(size))
        preferences.InterfaceSize = size;
    // NewLineAfter is true unless the value is exactly "No", and FitPhones is false unless it is
    // exactly "Yes", so a misspelt value keeps the default.
    preferences.NewLineAfter = store.value(Section, NewLineAfterKey).trimmed() != QLatin1String("No");
    preferences.FitPhones = store.value(Section, FitPhonesKey).trimmed() == QLatin1String("Yes");
    return preferences;
}

bool WritePreferences(SettingsStore &store, const Preferences &preferences)
{
    store.beginBatch();
    // A zero InterfaceSize is not written, so the key stays missing until a size is chosen.
    if (InterfaceSizes().contains(preferences.InterfaceSize))
        store.setValue(Section, InterfaceSizeKey, QString::number(preferences.InterfaceSize));
    store.setValue(Section, NewLineAfterKey, YesNo(preferences.NewLineAfter));
    store.setValue(Section, FitPhonesKey, YesNo(preferences.FitPhones));
    return store.commitBatch();
}

}  // namespace velmora
