// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// JSON as the SARIF tests read it: with jsoncpp in its strict mode (no
// trailing comma, no key twice, nothing after the value; it still skips a
// comment, which no writer of ours makes), and with two things refused that
// jsoncpp lets through, so that a fault in the log's escaping fails a test
// rather than a code-review upload: text that is not well-formed UTF-8, and
// a raw control character in a string.
#pragma once

#include <json/json.h>

#include <string>

namespace vesk_test {

// False, with *error saying what and where, for anything but one such value.
bool readStrictJson(const std::string& text, Json::Value* value, std::string* error);

}  // namespace vesk_test
