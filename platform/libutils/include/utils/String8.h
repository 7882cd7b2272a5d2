// Host stand-in for the platform's <utils/String8.h>. Like the platform's
// class it is exactly one pointer wide, so records that embed it keep the
// device's layout.
#pragma once

#include <stddef.h>

#include <utils/Errors.h>

namespace android {

class String8 {
public:
    String8();
    explicit String8(const char* text);
    String8(const String8& other);
    String8& operator=(const String8& other);
    ~String8();

    // Adds text at the end; NO_MEMORY leaves the string as it was.
    status_t append(const char* text);

    const char* c_str() const { return mString; }
    size_t length() const;
    bool empty() const { return mString[0] == '\0'; }

private:
    // Never null: an empty string points at a shared "" and owns nothing.
    const char* mString;
};

}  // namespace android
