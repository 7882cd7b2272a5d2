// Host stand-in for the platform's <utils/Vector.h>, for the trivially
// copyable items (pointers) the library stores. It holds items only: what a
// pointer item points to is never constructed, copied or freed here.
#pragma once

#include <limits.h>
#include <stdlib.h>
#include <sys/types.h>

#include <type_traits>

#include <utils/Errors.h>

namespace android {

template <typename TYPE>
class Vector {
    static_assert(std::is_trivially_copyable<TYPE>::value,
                  "this Vector stores trivially copyable items only");

public:
    Vector() = default;
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;
    ~Vector() { free(mArray); }

    size_t size() const { return mCount; }
    bool isEmpty() const { return mCount == 0; }

    const TYPE& operator[](size_t index) const { return mArray[index]; }
    const TYPE& itemAt(size_t index) const { return mArray[index]; }

    // Appends item and returns its position, or NO_MEMORY with the vector unchanged.
    ssize_t add(const TYPE& item) {
        if (mCount == mCapacity && !grow()) return NO_MEMORY;
        mArray[mCount] = item;
        return static_cast<ssize_t>(mCount++);
    }

    void clear() {
        free(mArray);
        mArray = nullptr;
        mCount = 0;
        mCapacity = 0;
    }

private:
    bool grow() {
        size_t capacity = mCapacity == 0 ? 4 : mCapacity * 2;
        if (capacity > static_cast<size_t>(SSIZE_MAX) / sizeof(TYPE)) return false;
        void* array = realloc(mArray, capacity * sizeof(TYPE));
        if (array == nullptr) return false;
        mArray = static_cast<TYPE*>(array);
        mCapacity = capacity;
        return true;
    }

    TYPE* mArray = nullptr;
    size_t mCount = 0;
    size_t mCapacity = 0;
};

}  // namespace android
