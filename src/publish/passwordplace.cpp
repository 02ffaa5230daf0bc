/*
 * Tells where a password is kept from its stored text, names each place for display, and keeps one
 * notice callback for the whole process together with the set of places already told.
 * SetPasswordPlaceNotice replaces the callback and empties that set, so the new callback hears
 * about each place once again.
 */
#include "publish/passwordplace.h"

#include "publish/passwordprotection.h"

#include <QSet>

namespace velmora {

namespace {

PasswordPlaceNotice placeNotice;
QSet<int> toldPlaces;

}  // namespace

PasswordPlace StoredPasswordPlace(const QString &stored)
{
    if (stored.isEmpty())
        return PasswordPlace::None;
    // The marker is tested before isProtectedForm because it also begins with the sealed prefix
    // and would otherwise read as SealedFile.
    if (stored == KeychainMarker)
        return PasswordPlace::Keychain;
    if (PasswordProtector::isProtectedForm(stored))
        return PasswordPlace::SealedFile;
    return PasswordPlace::SettingsFile;
}

QString PasswordPlaceName(PasswordPlace place)
{
    switch (place) {
    case PasswordPlace::Keychain:
        return QStringLiteral("keychain");
    case PasswordPlace::SealedFile:
        return QStringLiteral("sealed file");
    case PasswordPlace::SettingsFile:
        return QStringLiteral("settings file");
    case PasswordPlace::None:
        break;
    }
    return QStringLiteral("none");
}

void SetPasswordPlaceNotice(PasswordPlaceNotice notice)
{
    placeNotice = std::move(notice);
    toldPlaces.clear();
}

void TellPasswordPlace(PasswordPlace place, const QString &sentence)
{
    // With no notice set, the place is not recorded, so it can still be told once a notice is set.
    if (!placeNotice || toldPlaces.contains(int(place)))
        return;
    toldPlaces.insert(int(place));
    placeNotice(sentence);
}

}  // namespace velmora
