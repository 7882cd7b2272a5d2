# SPDX-License-Identifier: Apache-2.0
# Copyright 2026 The libvesk_camprofiles Authors

# Cross build for 32-bit arm (armhf) with Debian's cross compiler and multiarch packages;
# tests run under qemu-arm. scripts/setup-host --cross arm-linux-gnueabihf installs both.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
