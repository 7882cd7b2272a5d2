# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# Cross build for arm64 with Debian's cross compiler and multiarch packages;
# tests run under qemu-aarch64. scripts/setup-host --cross aarch64-linux-gnu installs both.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
