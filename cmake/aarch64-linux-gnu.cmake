# Cross-compiling for 64-bit ARM Linux (a Raspberry Pi 4 or 5 with a 64-bit
# system) with Debian's cross compilers, against Debian's arm64 packages
# installed beside the amd64 ones (multiarch: scripts/install-deps.sh arm64).
# There is no separate root: the cross compilers search /usr/include/<triple>
# and /usr/lib/<triple> themselves, and CMake finds the arm64 packages' CMake
# files under /usr/lib/<triple>/cmake.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TAVREL_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${TAVREL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TAVREL_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TAVREL_CROSS_TRIPLE})

# Qt's code generators (moc, rcc, uic) run on the build machine: the amd64
# ones, with the amd64 packages' CMake files for them.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)


# lrelease and lupdate run on the build machine too; Qt finds its other
# tools' packages there by QT_HOST_PATH, the translation tools' only where
# they are named.
set(Qt6LinguistTools_DIR ${QT_HOST_PATH_CMAKE_DIR}/Qt6LinguistTools CACHE PATH
    "The build machine's Qt translation tools")
