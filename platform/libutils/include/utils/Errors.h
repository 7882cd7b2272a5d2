// Host stand-in for the platform's <utils/Errors.h>: the status type and the
// few codes the other stand-ins return.
#pragma once

#include <errno.h>
#include <stdint.h>
#include <sys/types.h>

namespace android {

typedef int32_t status_t;

enum {
    OK = 0,
    NO_ERROR = OK,
    NO_MEMORY = -ENOMEM,
    BAD_VALUE = -EINVAL,
};

}  // namespace android
