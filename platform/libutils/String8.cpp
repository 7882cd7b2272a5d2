/*
 * Keeps each string in one pointer that is either a malloc block the object owns or the shared
 * kEmpty, told apart by address alone. Constructors and assignment copy through adopt, and release
 * undoes it.
 */
#include <utils/String8.h>

#include <stdlib.h>
#include <string.h>

namespace android {

namespace {

const char kEmpty[] = "";

// Returns a heap copy of text, or null when memory is short.
char* duplicate(const char* text, size_t length) {
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy != nullptr) memcpy(copy, text, length + 1);
    return copy;
}

// Empty strings share kEmpty so that default construction never allocates.
const char* adopt(const char* text) {
    // Null counts as empty, and a failed allocation below also ends as kEmpty, so mString is never
    // null.
    if (text == nullptr || text[0] == '\0') return kEmpty;
    char* copy = duplicate(text, strlen(text));
    return copy != nullptr ? copy : kEmpty;
}

void release(const char* text) {
    // kEmpty is static storage and must not reach free.
    if (text != kEmpty) free(const_cast<char*>(text));
}

}  // namespace

String8::String8() : mString(kEmpty) {}

String8::String8(const char* text) : mString(adopt(text)) {}

String8::String8(const String8& other) : mString(adopt(other.mString)) {}

String8& String8::operator=(const String8& other) {
    if (this == &other) return *this;
    const char* copy = adopt(other.mString);
    release(mString);
    mString = copy;
    return *this;
}

String8::~String8() {
    release(mString);
}

status_t String8::append(const char* text) {
    if (text == nullptr) return BAD_VALUE;
    size_t added = strlen(text);
    if (added == 0) return OK;
    // kEmpty cannot be passed to realloc, so the first text gets a block of its own.
    if (mString == kEmpty) {
        // The common case: a record's string is filled once.
        char* copy = duplicate(text, added);
        if (copy == nullptr) return NO_MEMORY;
        mString = copy;
        return OK;
    }
    size_t current = strlen(mString);
    // Capping the sum at half of size_t keeps the extra byte for the NUL from wrapping.
    if (current > (static_cast<size_t>(-1) >> 1) - added) return NO_MEMORY;

    char* grown = static_cast<char*>(realloc(const_cast<char*>(mString), current + added + 1));
    // A failed realloc leaves the old block intact, and mString still owns it.
    if (grown == nullptr) return NO_MEMORY;
    // Overwrites the old NUL and brings text's own: "ab" plus "cd" copies 3 bytes at offset 2 of
    // 5.
    memcpy(grown + current, text, added + 1);
    mString = grown;
    return OK;
}

size_t String8::length() const {
    return strlen(mString);
}

}  // namespace android
