/*
 * Reads one JSON value from a string by recursive descent and answers lookups in the resulting
 * tree. parseJson runs a Reader over the text; its methods share one position and one error
 * message, and each returns false on failure so that the callers unwind at once. Nested values are
 * built in a local item and moved into their parent once complete. A lookup that finds nothing
 * yields a shared null value, so chained lookups need no check at each step.
 */
#include "sarif/TinyJson.h"

#include <ctype.h>
#include <stdint.h>

#include "names/Utf8.h"

namespace vesk_test {

namespace {

// The lookups return references, so a miss needs an object that outlives the call; this one has no
// members or items, and a further lookup on it yields it again.
const JsonValue kNothing;

// Keeps only a reference to the text, which must outlive the reader. The position mAt stays at or
// below the text's size, which the subtraction in hex4 and the compare in word rely on.
class Reader {
public:
    explicit Reader(const std::string& text) : mText(text) {}

    bool document(JsonValue* value) {
        if (!parse(value, 0)) return false;
        blanks();
        return mAt == mText.size() || fail("text after the value");
    }
    // The byte is where reading stopped, counted from 0.
    std::string error() const { return mError + " at byte " + std::to_string(mAt); }

private:
    // The first message wins: a control character in a key is reported as such, although the
    // object around it then calls fail with "a bad member".
    bool fail(const char* what) {
        if (mError.empty()) mError = what;
        return false;
    }
    void blanks() {
        while (mAt < mText.size() && (mText[mAt] == ' ' || mText[mAt] == '\n' ||
                                      mText[mAt] == '\r' || mText[mAt] == '\t')) {
            mAt++;
        }
    }
    // Blanks are skipped even when c does not follow. A mismatch sets no error, so callers can use
    // this to probe for an optional comma or bracket.
    bool take(char c) {
        blanks();
        if (mAt >= mText.size() || mText[mAt] != c) return false;
        mAt++;
        return true;
    }
    bool word(const char* w) {
        std::string expected = w;
        // Near the end of the text compare sees a shorter piece, which is unequal, so a cut-off
        // word is refused without reading past the end.
        if (mText.compare(mAt, expected.size(), expected) != 0) return fail("an unknown word");
        mAt += expected.size();
        return true;
    }
    bool hex4(uint32_t* value) {
        if (mText.size() - mAt < 4) return fail("a short \\u escape");
        *value = 0;
        for (int i = 0; i < 4; i++) {
            char c = mText[mAt++];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return fail("a bad \\u escape");
            *value = *value * 16 + static_cast<uint32_t>(digit);
        }
        return true;
    }
    bool string(std::string* out) {
        if (!take('"')) return fail("no string");
        for (;;) {
            if (mAt >= mText.size()) return fail("an unended string");
            unsigned char c = static_cast<unsigned char>(mText[mAt]);
            if (c == '"') {
                mAt++;
                return true;
            }
            if (c < 0x20) return fail("a raw control character in a string");
            if (c != '\\') {
                uint32_t codePoint;
                // Checks a whole UTF-8 sequence and then copies its bytes unchanged, so the
                // position stays on a character boundary.
                size_t length = vesk::decodeUtf8(mText, mAt, mText.size(), &codePoint);
                if (codePoint == vesk::kNotACharacter) return fail("ill-formed UTF-8");
                out->append(mText, mAt, length);
                mAt += length;
                continue;
            }
            if (++mAt >= mText.size()) return fail("an unended escape");
            char e = mText[mAt++];
            // Pairs of the letter after the backslash and the character it yields, such as n and a
            // newline. The loop steps by two so that only the first of each pair is compared.
            static const char kSimple[] = "\"\"\\\\//b\bf\fn\nr\rt\t";
            bool simple = false;
            for (size_t i = 0; kSimple[i] != '\0'; i += 2) {
                if (kSimple[i] != e) continue;
                out->push_back(kSimple[i + 1]);
                simple = true;
                break;
            }
            if (simple) continue;
            if (e != 'u') return fail("an unknown escape");
            uint32_t value;
            if (!hex4(&value)) return false;
            // A character above U+FFFF is written as two escapes, high half first. For d83d and
            // dcf7 the sum is 0x10000 + (0x3d << 10) + 0xf7 = 0x1f4f7.
            if (value >= 0xd800 && value <= 0xdbff) {
                uint32_t low;
                if (!word("\\u") || !hex4(&low) || low < 0xdc00 || low > 0xdfff) {
                    return fail("a lone surrogate");
                }
                value = 0x10000 + ((value - 0xd800) << 10) + (low - 0xdc00);
            } else if (value >= 0xdc00 && value <= 0xdfff) {
                return fail("a lone surrogate");
            }
            vesk::appendUtf8(value, out);
        }
    }
    bool parse(JsonValue* value, int depth) {
        // Bounds the recursion, and so the stack. Depth starts at 0, so 65 values may be nested in
        // one another.
        if (depth > 64) return fail("nesting too deep");
        blanks();
        if (mAt >= mText.size()) return fail("no value");
        char c = mText[mAt];
        if (c == '{' || c == '[') {
            bool object = c == '{';
            value->type = object ? JsonValue::kObject : JsonValue::kArray;
            mAt++;
            // An empty container can close only here. After a comma the loop demands another
            // value, so [1,] fails when parse meets the bracket.
            if (take(object ? '}' : ']')) return true;
            do {
                JsonValue item;
                std::string key;
                if (object && (!string(&key) || !take(':'))) return fail("a bad member");
                if (!parse(&item, depth + 1)) return false;
                if (object) {
                    // Members keep their order in the text, and a repeated key is stored again;
                    // lookups return the first.
                    value->members.emplace_back(key, std::move(item));
                } else {
                    value->items.push_back(std::move(item));
                }
            } while (take(','));
            return take(object ? '}' : ']') || fail("an unended object or array");
        }
        if (c == '"') {
            value->type = JsonValue::kString;
            return string(&value->text);
        }
        if (c == 't' || c == 'f') {
            value->type = JsonValue::kBool;
            value->boolean = c == 't';
            return word(c == 't' ? "true" : "false");
        }
        // The type is left alone, which is right because item is new for each member and starts as
        // kNull.
        if (c == 'n') return word("null");
        size_t start = mAt;
        while (mAt < mText.size() &&
               (isdigit(static_cast<unsigned char>(mText[mAt])) || mText[mAt] == '-' ||
                mText[mAt] == '.' || mText[mAt] == 'e' || mText[mAt] == 'E' || mText[mAt] == '+')) {
            mAt++;
        }
        if (mAt == start) return fail("an unknown value");
        value->type = JsonValue::kNumber;
        // The number stays as text, so none of its digits are lost to a conversion;
        // JsonValue::number converts it on request.
        value->text = mText.substr(start, mAt - start);
        return true;
    }

    const std::string& mText;
    size_t mAt = 0;
    std::string mError;
};

}  // namespace

bool JsonValue::has(const std::string& key) const {
    for (const auto& member : members) {
        if (member.first == key) return true;
    }
    return false;
}

const JsonValue& JsonValue::operator[](const std::string& key) const {
    for (const auto& member : members) {
        if (member.first == key) return member.second;
    }
    return kNothing;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    return index < items.size() ? items[index] : kNothing;
}

bool parseJson(const std::string& text, JsonValue* value, std::string* error) {
    // On failure *value may hold the part read so far; on success *error is left untouched.
    Reader reader(text);
    if (reader.document(value)) return true;
    *error = reader.error();
    return false;
}

}  // namespace vesk_test
