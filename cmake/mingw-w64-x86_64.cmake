# Cross-building for 64-bit Windows with Debian's mingw-w64, the -posix
# compilers (std::thread and friends on winpthreads). Everything links
# statically, so the programs need no DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The static runtime brings its debugging sections; a release has no use
# for them (they are 40 % of a program).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# TAMBERLO_WINDOWS_LIBRARIES: the prefixes of the libraries built by
# scripts/windows-libraries.sh, searched beside mingw's own.
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${TAMBERLO_WINDOWS_LIBRARIES})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAMBERLO_WINDOWS_LIBRARIES)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# mingw's zlib comes as a DLL import library too; the static one is meant.
set(ZLIB_USE_STATIC_LIBS ON)
# pkg-config finds only theirs, never the build machine's.
set(pkg_config_dirs)
foreach(prefix IN LISTS TAMBERLO_WINDOWS_LIBRARIES)
    list(APPEND pkg_config_dirs ${prefix}/lib/pkgconfig)
endforeach()
list(JOIN pkg_config_dirs ":" pkg_config_dirs)
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
