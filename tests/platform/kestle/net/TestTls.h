// Test helper: a self-signed certificate for 127.0.0.1 (made with OpenSSL at run time,
// nothing is checked in), written as PEM files for a cpp-httplib SSLServer and for
// the client's CA setting.
#pragma once
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace testnet {

// Does all its work in the constructor: it makes a key, fills in and signs a certificate, writes
// both to the given folder and frees the OpenSSL objects. Afterwards only the two paths remain,
// and the files stay on disk. The folder must already exist, since fopen does not create it.
struct SelfSignedCert {
    std::string certPath, keyPath;

    explicit SelfSignedCert(const std::string& folder) : certPath(folder + "/cert.pem"), keyPath(folder + "/key.pem") {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        if (!key) throw std::runtime_error("key generation failed");
        X509* x = X509_new();
        // The field counts from zero, so 2 means X.509 v3, the version that allows the extensions
        // added below.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from an hour ago, so a small clock difference does not matter.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
        X509_set_pubkey(x, key);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signed last, because the signature covers the names, dates and extensions set above.
        X509_sign(x, key, EVP_sha256());

        FILE* f = std::fopen(certPath.c_str(), "wb");
        PEM_write_X509(f, x);
        std::fclose(f);
        f = std::fopen(keyPath.c_str(), "wb");
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        X509_free(x);
        EVP_PKEY_free(key);
    }
};

} // namespace testnet
