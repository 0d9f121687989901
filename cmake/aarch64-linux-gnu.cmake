# Cross-builds for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries installed beside the
# native ones (multiarch, see scripts/arm64-packages). Tests run under qemu-user: plain `qemu-aarch64`, since the
# multiarch loader and libc it needs are where the binaries look for them; pointing it at the cross compiler's own
# sysroot would pair that glibc's loader with the multiarch libc, and threads never start.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 CACHE STRING "Runs the built programs")

# Libraries and headers from the arm64 packages only; programs (flatc, python3, java) from the machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
