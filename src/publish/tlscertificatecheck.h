#pragma once
// Decides during the TLS handshake whether the server's certificate is good
// enough to send the login over: one that the system's authorities vouch
// for and that names the host in the address, or else exactly the
// certificate the user chose to trust for this server. Anything else ends
// the handshake before a word of the login is sent, and the certificate's
// fingerprint is kept for the message and for the user's decision.
//
// It is installed into curl's OpenSSL context (CURLOPT_SSL_CTX_FUNCTION)
// for the control connection and every data connection.

#include "publish/serveridentity.h"

#include <curl/curl.h>

#include <QString>

struct x509_store_ctx_st;  // OpenSSL's X509_STORE_CTX

namespace velmora {

class TlsCertificateCheck
{
public:
    // `host` as the address names it; `trusted` the fingerprint the user
    // trusts for this server ("" for none). With `refuseAll` every
    // certificate is refused and recorded: the handshake then only shows
    // which certificate the server has.
    void reset(const QString &host, const QString &trusted, bool refuseAll = false);
    // Makes curl use the check; false when curl's TLS is not OpenSSL.
    bool install(CURL *curl);

    // The certificate refused by the last handshake, if one was.
    const ServerIdentity &refused() const { return m_refused; }
    // Why the system's check did not vouch for it, in OpenSSL's words.
    QString problem() const { return m_problem; }

private:
    static CURLcode prepareContext(CURL *curl, void *sslContext, void *self);
    static int verify(::x509_store_ctx_st *store, void *self);

    QString m_host;
    QString m_trusted;
    bool m_refuseAll = false;
    ServerIdentity m_refused;
    QString m_problem;
};

}  // namespace velmora
