#pragma once
// The records of the server list and of the ISP presets. Plain values:
// copying a record or a list copies everything in it.

#include <QList>
#include <QString>

namespace velmora {

// One web server the user can upload to. `Name` is the description the user
// sees and also the name of the server's section in the settings.
struct tWWWServerType1 {
    QString Name;
    QString Address;    // host[:port], perhaps with ftp://, ftpes://, ftps:// or sftp://
                        // in front, file:///folder, s3://bucket/prefix or git+...://
                        // (see serveraddress.h)
    QString Directory;  // relative to the login directory; empty = stay there
    QString UserName;
    QString Password;  // as typed; only the protected form is ever stored.
                       // With a KeyFile: the key's passphrase ("" for none).
    // The stored password could not be opened (the key file beside the
    // settings is missing, damaged or another user's): `Password` is empty,
    // `StoredPassword` keeps the stored text, which every save writes back
    // unchanged until the user types a new password, and `PasswordProblem`
    // says why for the user. An upload never logs in with such a record.
    bool PasswordUnreadable = false;
    QString StoredPassword;
    QString PasswordProblem;
    QString URL;           // web address of the site
    QString ISP;           // name of the preset the server was made from
    bool FlatDir = false;  // "Don't create directories."
    QString ExtendedA;     // GeoCities neighbourhood
    QString ExtendedB;     // GeoCities address number
    QString ExtendedC;     // kept as loaded, set by nothing
    QString ExtendedD;
    QString ExtendedE;
    QString KeyFile;  // SFTP: the private key file that logs in; "" = the password
    // The fingerprint of the TLS certificate the user trusts for this
    // server though the system cannot vouch for it; "" for none.
    QString TrustedCertificate;
    // Object storage (s3:// addresses): the service's endpoint URL ("" = the
    // public service's regional one) and its region. `UserName` holds the
    // access key id, `Password` the secret key, `Directory` is unused (the
    // prefix is part of the address).
    QString Endpoint;
    QString Region;
    // A Git host's pages (git+ssh://, git+https://, git+file:// addresses):
    // the branch the host serves ("" = "gh-pages"); `Directory` is the folder
    // in it, `KeyFile` the SSH key, `Password` its passphrase or the HTTPS token.
    QString Branch;

    bool operator==(const tWWWServerType1 &) const = default;
};

// One ready-made provider setting, read from a "servers/*.inf" file.
struct ISPDetails {
    bool CreateDir = false;
    bool Login = true;
    QString Name;
    QString Address;
    QString Directory;
    QString URL;  // may hold %login%, %neighbourhood%, %geonumber%

    bool operator==(const ISPDetails &) const = default;
};

using ServerList = QList<tWWWServerType1>;
using ISPList = QList<ISPDetails>;

}  // namespace velmora
