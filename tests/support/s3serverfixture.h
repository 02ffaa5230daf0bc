#pragma once
// A real S3-compatible server for the object storage tests on 127.0.0.1 at
// a free port, in its own process group, killed when the fixture goes:
// moto_server (Python's moto) where it is on PATH, else s3rver (from npm,
// which scripts/setup.sh installs into the build folder when moto_server is
// missing). moto is given a bucket, a user allowed everything in S3 and one
// allowed nothing, and is then made to check every signature and
// permission; s3rver checks only the key id (checksSignatures() says so).
//
// The fixture talks to the server with the curl program, signing as the
// user, so that what it reads back does not depend on the session tested.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::test {

class S3ServerFixture
{
public:
    S3ServerFixture() = default;
    ~S3ServerFixture();

    // Starts the server (waiting at most 30 s) and sets it up. False, with
    // errorString(), when it cannot; skipReason() is then not empty when
    // there is no server program here at all.
    bool start();
    void stop();

    QString endpoint() const;  // "http://127.0.0.1:PORT"
    QString region() const { return QStringLiteral("us-east-1"); }
    QString bucket() const { return QStringLiteral("velmora-site"); }
    QString keyId() const { return m_keyId; }
    QString secret() const { return m_secret; }
    // A user that exists but may do nothing.
    QString outsiderKeyId() const { return m_outsiderKeyId; }
    QString outsiderSecret() const { return m_outsiderSecret; }
    // Which server runs, for the test's output.
    QString serverName() const { return m_serverName; }
    // False for a server that takes any secret and allows everything.
    bool checksSignatures() const { return m_checksSignatures; }
    // Where scripts/setup.sh installs s3rver.
    static QString s3rverProgram();
    QString errorString() const { return m_error; }
    QString skipReason() const { return m_skip; }

    // An object of the bucket as the server holds it, with its type; false
    // when it is not there.
    bool getObject(const QString &key, QByteArray &bytes, QString *contentType = nullptr) const;
    bool putObject(const QString &key, const QByteArray &bytes) const;
    // Every key in the bucket.
    QStringList keys() const;

private:
    // Runs curl signed as `keyId` for `service`; the answer's body (and its
    // headers, when asked for). False when curl fails or the status is no 2xx.
    bool curl(const QString &service, const QStringList &arguments, QByteArray &body,
              QByteArray *headers = nullptr, const QString &keyId = QString(),
              const QString &secret = QString()) const;
    bool setUpMoto();
    bool iam(const QString &query, QByteArray &answer) const;
    bool makeUser(const QString &name, bool allowed, QString &keyId, QString &secret);

    QProcess m_process;
    QTemporaryDir m_data;  // s3rver's objects
    int m_port = 0;
    bool m_checksSignatures = true;
    QString m_keyId;
    QString m_secret;
    QString m_outsiderKeyId;
    QString m_outsiderSecret;
    QString m_serverName;
    QString m_error;
    QString m_skip;
};

}  // namespace velmora::test
