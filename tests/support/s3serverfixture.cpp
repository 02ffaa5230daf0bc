/*
 * Runs moto_server or s3rver as a child process and talks to it only through the curl program.
 * start() picks the server, launches it at a free port and polls until the port accepts
 * connections. For moto it then calls setUpMoto, which makes two IAM users and the bucket with the
 * setup key before turning checking on. Every later request goes through curl(), signed with AWS
 * SigV4 as the fixture's user by default, so getObject, putObject and keys rely on start() having
 * filled the key fields.
 */
#include "support/s3serverfixture.h"

#include "support/processgroup.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

namespace velmora::test {

namespace {

// The keys that sign while the server checks nothing yet.
const QString SetupKey = QStringLiteral("AKIASETUPSETUPSETUP0");
const QString SetupSecret = QStringLiteral("setup");

// Takes the text of the first <name>…</name> element by regular expression. Entities are not
// decoded, and a missing element yields an empty string.
QString elementText(const QByteArray &xml, const char *name)
{
    const QRegularExpression element(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(name)));
    return element.match(QString::fromUtf8(xml)).captured(1);
}

// The header that carries the hash of what a request sends.
QStringList payloadHash(const QByteArray &body = QByteArray())
{
    // SigV4 requests carry this header; a request with no body hashes an empty array.
    return {QStringLiteral("-H"),
            QStringLiteral("x-amz-content-sha256: ")
                + QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex())};
}

// listen() without a port lets the system pick a free one. The probe closes on return, leaving
// that port for the server. Returns 0 when listening fails.
int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

}  // namespace

S3ServerFixture::~S3ServerFixture()
{
    stop();
}

QString S3ServerFixture::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString S3ServerFixture::s3rverProgram()
{
    return QStringLiteral(VELMORA_BINARY_DIR "/test-tools/s3rver/node_modules/.bin/s3rver");
}

bool S3ServerFixture::start()
{
    // With no curl no request can be made, so this counts as a reason to skip.
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        m_skip = m_error = QStringLiteral("the curl program is missing");
        return false;
    }
    // VELMORA_TEST_S3_SERVER=s3rver tries the second choice where both are there.
    const QString moto = QStandardPaths::findExecutable(QStringLiteral("moto_server"));
    // s3rver is used when moto_server is not on PATH or the variable asks for it. Its program must
    // then exist, or the test is skipped.
    const bool s3rver
        = moto.isEmpty() || qEnvironmentVariable("VELMORA_TEST_S3_SERVER") == QLatin1String("s3rver");
    if (s3rver && !QFileInfo(s3rverProgram()).isExecutable()) {
        m_skip = m_error
            = QStringLiteral("no S3-compatible server here: neither moto_server (Python moto) on "
                             "PATH nor s3rver in %1 (scripts/setup.sh installs it with npm)")
                  .arg(s3rverProgram());
        return false;
    }
    m_port = freePort();
    // The group is set before start so that stop() also ends the server's children. Merged
    // channels let readAll() below collect every message for the error.
    RunInOwnProcessGroup(m_process);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    if (s3rver) {
        // Its own account, a bucket made at the start; it checks the key
        // id, not the signature nor any permission.
        m_serverName
            = QStringLiteral("s3rver (%1), which checks key ids but not signatures").arg(s3rverProgram());
        // s3rver takes this fixed value as both key id and secret. No outsider is made, so
        // outsiderKeyId() stays empty.
        m_keyId = m_secret = QStringLiteral("S3RVER");
        m_checksSignatures = false;
        m_process.start(s3rverProgram(),
                        {QStringLiteral("-d"), m_data.path(), QStringLiteral("-a"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
                         QStringLiteral("--configure-bucket"), bucket(), QStringLiteral("-s")});
    } else {
        m_serverName = QStringLiteral("moto_server (%1), which checks signatures and permissions").arg(moto);
        m_process.start(moto, {QStringLiteral("-H"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                               QString::number(m_port)});
    }
    if (!m_process.waitForStarted(5000)) {
        m_error = m_serverName + QStringLiteral(" did not start: ") + m_process.errorString();
        return false;
    }
    // Tries to connect about every 300 ms (a 200 ms attempt plus a 100 ms pause) for up to 30 s,
    // and gives up at once if the server exits.
    const QDeadlineTimer deadline(30000);
    bool up = false;
    while (!up && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
        up = probe.waitForConnected(200);
        if (!up)
            QThread::msleep(100);
    }
    if (!up) {
        m_error = m_serverName + QStringLiteral(" did not come up: ")
                  + QString::fromLocal8Bit(m_process.readAll());
        stop();
        return false;
    }
    // s3rver already made its bucket from --configure-bucket; moto still needs its users and
    // bucket.
    return s3rver || setUpMoto();
}

bool S3ServerFixture::setUpMoto()
{
    // Set up while nothing is checked, then every request is.
    QByteArray answer;
    // These three requests sign with the setup key, which works only while moto checks nothing.
    // The bucket PUT hashes an empty body.
    if (!makeUser(QStringLiteral("publisher"), true, m_keyId, m_secret)
        || !makeUser(QStringLiteral("outsider"), false, m_outsiderKeyId, m_outsiderSecret)
        || !curl(QStringLiteral("s3"),
                 QStringList{QStringLiteral("-X"), QStringLiteral("PUT"), endpoint() + u'/' + bucket()}
                     + payloadHash(),
                 answer, nullptr, SetupKey, SetupSecret)) {
        m_error = QStringLiteral("moto_server could not be set up: ") + QString::fromUtf8(answer);
        stop();
        return false;
    }
    // This POST to moto's reset-auth endpoint turns checking on. -f makes curl exit non-zero on an
    // HTTP error status, so exitCode() catches a refusal.
    QProcess reset;
    reset.start(QStringLiteral("curl"),
                {QStringLiteral("-sf"), QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("-H"),
                 QStringLiteral("Content-Type: text/plain"), QStringLiteral("--data-binary"),
                 QStringLiteral("0"), endpoint() + QStringLiteral("/moto-api/reset-auth")});
    if (!reset.waitForFinished(10000) || reset.exitCode() != 0) {
        m_error = QStringLiteral("moto_server would not check signatures");
        stop();
        return false;
    }
    return true;
}

void S3ServerFixture::stop()
{
    StopProcessGroup(m_process);
}

bool S3ServerFixture::curl(const QString &service, const QStringList &arguments, QByteArray &body,
                           QByteArray *headers, const QString &keyId, const QString &secret) const
{
    QTemporaryFile headerFile;
    if (!headerFile.open())
        return false;
    // The secret goes through a file of curl's options, not the command line.
    QTemporaryFile config;
    if (!config.open())
        return false;
    // An empty keyId selects the fixture's own key pair, and the secret argument is then not used.
    const QString user = keyId.isEmpty() ? m_keyId : keyId;
    const QString key = keyId.isEmpty() ? m_secret : secret;
    config.write(QStringLiteral("user = \"%1:%2\"\n").arg(user, key).toUtf8());
    config.flush();
    QProcess process;
    process.start(QStringLiteral("curl"),
                  QStringList{QStringLiteral("-s"), QStringLiteral("-K"), config.fileName(),
                              QStringLiteral("--aws-sigv4"), QStringLiteral("aws:amz:us-east-1:") + service,
                              QStringLiteral("-D"), headerFile.fileName(), QStringLiteral("-w"),
                              QStringLiteral("\n%{http_code}")}
                      + arguments);
    // curl without -f exits 0 even on an HTTP error, so the status comes from the -w output
    // instead.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return false;
    body = process.readAllStandardOutput();
    // -w appends a newline and the status. Output "<x/>\n404" gives status 404 and the body <x/>.
    const qsizetype end = body.lastIndexOf('\n');
    const int status = body.mid(end + 1).toInt();
    body.truncate(end);
    if (headers)
        *headers = headerFile.readAll();
    return status >= 200 && status < 300;
}

bool S3ServerFixture::iam(const QString &query, QByteArray &answer) const
{
    // IAM actions are form POSTs (--data) to the root path, signed for the iam service with the
    // setup key.
    return curl(QStringLiteral("iam"),
                {QStringLiteral("--data"), query + QStringLiteral("&Version=2010-05-08"), endpoint() + u'/'},
                answer, nullptr, SetupKey, SetupSecret);
}

bool S3ServerFixture::makeUser(const QString &name, bool allowed, QString &keyId, QString &secret)
{
    QByteArray answer;
    if (!iam(QStringLiteral("Action=CreateUser&UserName=") + name, answer)
        || !iam(QStringLiteral("Action=CreateAccessKey&UserName=") + name, answer))
        return false;
    // The CreateAccessKey answer holds the new pair. A user that is not allowed gets no policy and
    // only needs a key id.
    keyId = elementText(answer, "AccessKeyId");
    secret = elementText(answer, "SecretAccessKey");
    if (!allowed)
        return !keyId.isEmpty();
    // Allows every S3 action on every resource. The policy is percent-encoded because it travels
    // inside the form query.
    const QByteArray policy
        = R"({"Version":"2012-10-17","Statement":[{"Effect":"Allow","Action":"s3:*","Resource":"*"}]})";
    return iam(QStringLiteral("Action=PutUserPolicy&UserName=%1&PolicyName=all&PolicyDocument=%2")
                   .arg(name, QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(policy)))),
               answer)
           && !keyId.isEmpty();
}

bool S3ServerFixture::getObject(const QString &key, QByteArray &bytes, QString *contentType) const
{
    QByteArray headers;
    if (!curl(QStringLiteral("s3"), payloadHash() << endpoint() + u'/' + bucket() + u'/' + key, bytes,
              &headers))
        return false;
    if (contentType) {
        // Case-insensitive and line by line, it takes the Content-Type value from the saved
        // headers; the lazy match plus \s* drops trailing spaces and the carriage return.
        const QRegularExpression type(QStringLiteral("(?im)^content-type:\\s*(.*?)\\s*$"));
        *contentType = type.match(QString::fromLatin1(headers)).captured(1);
    }
    return true;
}

bool S3ServerFixture::putObject(const QString &key, const QByteArray &bytes) const
{
    QTemporaryFile file;
    // curl -T uploads a file with PUT, so the bytes go to a temporary file first. The flush lets
    // curl read all of them, and the hash header must match exactly these bytes.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    QByteArray answer;
    return curl(QStringLiteral("s3"),
                payloadHash(bytes) << QStringLiteral("-T") << file.fileName()
                                   << endpoint() + u'/' + bucket() + u'/' + key,
                answer);
}

QStringList S3ServerFixture::keys() const
{
    QByteArray answer;
    QStringList keys;
    // Each <Key> element of the ListObjectsV2 answer becomes one entry; a failed request gives an
    // empty list.
    if (!curl(QStringLiteral("s3"),
              payloadHash() << endpoint() + u'/' + bucket() + QStringLiteral("?list-type=2"), answer))
        return keys;
    const QRegularExpression key(QStringLiteral("<Key>([^<]*)</Key>"));
    for (auto it = key.globalMatch(QString::fromUtf8(answer)); it.hasNext();)
        keys << it.next().captured(1);
    return keys;
}

}  // namespace velmora::test
