// Tools' gzip and Base64 forms. They share one implementation (zlib and OpenSSL) with
// the SDK's tools, so both sides read each other's data.
#include "framework/utils/Tools.h"

#include "qksdk/Tools/QKTools.h"

using QKSDK::Tools::QKTools;

Tools::Bytes Tools::zipBytes(const Bytes& data) { return QKTools::GzipCompress(data); }

Tools::Bytes Tools::unzipBytes(const Bytes& buffer) { return QKTools::GzipDecompress(buffer); }

Tools::Bytes Tools::zipString(std::string_view str) { return zipBytes(Bytes(str.begin(), str.end())); }

std::string Tools::unzipString(const Bytes& buffer) {
    Bytes out = unzipBytes(buffer);
    return std::string(out.begin(), out.end());
}

std::string Tools::zipBytesToBase64(const Bytes& data) { return QKTools::Base64EncodeBytes(zipBytes(data)); }

Tools::Bytes Tools::unzipBase64ToBytes(std::string_view str) { return unzipBytes(QKTools::Base64DecodeBytes(str)); }
