/*
 * Hands each TLS handshake's certificate decision to verify(). install() keeps peer verification,
 * turns off curl's name check and registers prepareContext, which attaches verify() and this
 * object to curl's OpenSSL context. reset() must run before a transfer so that the host, the
 * trusted fingerprint and the refuse flag are current and the last refusal is cleared. verify()
 * runs the standard chain check for the host and accepts on success or on a fingerprint match;
 * otherwise it records the certificate for refused() and problem().
 */
#include "publish/tlscertificatecheck.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <QHostAddress>

namespace velmora {

void TlsCertificateCheck::reset(const QString &host, const QString &trusted, bool refuseAll)
{
    m_host = host;
    // A bracketed IPv6 host such as "[::1]" is unwrapped so QHostAddress can parse it and it is
    // matched as an IP address.
    if (m_host.startsWith(u'[') && m_host.endsWith(u']'))
        m_host = m_host.mid(1, m_host.size() - 2);
    m_trusted = trusted;
    m_refuseAll = refuseAll;
    // Clears the previous refusal so refused() only ever describes the latest handshake.
    m_refused = ServerIdentity();
    m_problem.clear();
}

bool TlsCertificateCheck::install(CURL *curl)
{
    // The chain is checked with the name inside verify(), so that a
    // certificate the user trusts may carry another name; curl's own name
    // check would refuse it after the handshake.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, this);
    return curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &TlsCertificateCheck::prepareContext) == CURLE_OK;
}

CURLcode TlsCertificateCheck::prepareContext(CURL *, void *sslContext, void *self)
{
    // Replaces OpenSSL's whole chain-verification routine for this context with verify(), passing
    // this object as its argument.
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX *>(sslContext), &TlsCertificateCheck::verify, self);
    return CURLE_OK;
}

int TlsCertificateCheck::verify(X509_STORE_CTX *store, void *self)
{
    auto *check = static_cast<TlsCertificateCheck *>(self);
    X509 *certificate = X509_STORE_CTX_get0_cert(store);
    if (!certificate)
        return 0;
    // The first call only measures the DER encoding and the second writes it; the fingerprint is
    // taken over exactly those bytes.
    const int length = i2d_X509(certificate, nullptr);
    if (length <= 0)
        return 0;
    QByteArray der(length, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(der.data());
    i2d_X509(certificate, &out);
    const QString fingerprint = Sha256Fingerprint(der);

    // The system's authorities, for the name the user typed.
    X509_VERIFY_PARAM *parameters = X509_STORE_CTX_get0_param(store);
    const QByteArray host = check->m_host.toUtf8();
    // Text that parses as an IP address is matched against the certificate's IP entries, and
    // anything else against its DNS names.
    if (QHostAddress(check->m_host).isNull())
        X509_VERIFY_PARAM_set1_host(parameters, host.constData(), size_t(host.size()));
    else
        X509_VERIFY_PARAM_set1_ip_asc(parameters, host.constData());
    const bool vouched = X509_verify_cert(store) == 1;
    const int error = X509_STORE_CTX_get_error(store);
    // With refuseAll, even a vouched or trusted certificate falls through to be recorded and
    // refused.
    if (!check->m_refuseAll) {
        if (vouched)
            return 1;
        if (!check->m_trusted.isEmpty() && fingerprint == check->m_trusted) {
            // Clearing the chain's error lets the handshake go on as if the chain had verified.
            X509_STORE_CTX_set_error(store, X509_V_OK);
            return 1;
        }
    }
    check->m_problem = vouched ? QString() : QString::fromUtf8(X509_verify_cert_error_string(error));
    // A vouched certificate refused under refuseAll has no chain error, so the application error
    // is set to make the failure stick; otherwise the chain's own error is kept.
    X509_STORE_CTX_set_error(store, vouched ? X509_V_ERR_APPLICATION_VERIFICATION : error);
    check->m_refused.IdentityKind = ServerIdentity::Kind::Certificate;
    check->m_refused.Fingerprint = fingerprint;
    // Changed marks a certificate that differs from the one the user trusted, as opposed to one
    // never trusted at all.
    check->m_refused.Changed = !check->m_trusted.isEmpty() && fingerprint != check->m_trusted;
    return 0;
}

}  // namespace velmora
