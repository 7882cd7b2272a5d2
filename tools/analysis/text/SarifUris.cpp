// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// How a SARIF log names files: relative to the source root, or by file: URI.
#include "text/Sarif.h"

namespace vesk {

namespace {

std::string percentEncoded(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (char c : path) {
        unsigned char u = static_cast<unsigned char>(c);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 0xf];
        }
    }
    return uri;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a path and the root it may lie under
SarifUri sarifUriOf(const std::string& path, const std::string& root) {
    std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
    if (!prefix.empty() && path.size() > prefix.size() &&
        path.compare(0, prefix.size(), prefix) == 0) {
        return {percentEncoded(path.substr(prefix.size())), true};
    }
    return {fileUriOf(path), false};
}

std::string fileUriOf(const std::string& path, bool directory) {
    std::string uri = "file://" + percentEncoded(path);
    if (directory && (uri.empty() || uri.back() != '/')) uri += '/';
    return uri;
}

}  // namespace vesk
