# The engine's libraries as targets of our own: glimmerade::pixman, glimmerade::png (with zlib),
# glimmerade::pugixml and glimmerade::flatbuffers (headers only). Each is taken from the system (pkg-config or
# CMake's package files) when found there; an NDK build, whose sysroot has only zlib, either points
# CMAKE_FIND_ROOT_PATH at a prefix holding the others built for its ABI, or sets GLIMMERADE_FETCH_DEPENDENCIES
# to build them from the pinned releases below. A fetched archive is built only when its SHA-256 matches the one
# given in the cache, so nothing downloaded is compiled unchecked.
include_guard(GLOBAL)

find_package(PkgConfig QUIET)

set(GLIMMERADE_PIXMAN_RELEASE 0.42.2)
set(GLIMMERADE_LIBPNG_RELEASE 1.6.43)
set(GLIMMERADE_PUGIXML_RELEASE 1.14)
set(GLIMMERADE_FLATBUFFERS_RELEASE 2.0.8)
set(GLIMMERADE_PIXMAN_SHA256 "" CACHE STRING "Published SHA-256 of the pixman release archive")
set(GLIMMERADE_LIBPNG_SHA256 "" CACHE STRING "Published SHA-256 of the libpng release archive")
set(GLIMMERADE_PUGIXML_SHA256 "" CACHE STRING "Published SHA-256 of the pugixml release archive")
set(GLIMMERADE_FLATBUFFERS_SHA256 "" CACHE STRING "Published SHA-256 of the flatbuffers release archive")

# glimmerade_fetch(<name> <url> <hash variable>): downloads and unpacks one pinned archive; its folder in <name>_SOURCE_DIR.
function(glimmerade_fetch name url hash_variable)
  if(NOT ${hash_variable})
    message(FATAL_ERROR "${name} is not found and would be fetched from ${url}: set ${hash_variable} to the "
      "SHA-256 its authors publish for that file")
  endif()
  include(FetchContent)
  FetchContent_Declare(${name} URL ${url} URL_HASH SHA256=${${hash_variable}} DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
  FetchContent_GetProperties(${name})
  if(NOT ${name}_POPULATED)
    FetchContent_Populate(${name})
  endif()
  set(${name}_SOURCE_DIR ${${name}_SOURCE_DIR} PARENT_SCOPE)
  set(${name}_BINARY_DIR ${${name}_BINARY_DIR} PARENT_SCOPE)
endfunction()

# pixman: pkg-config, else its generic C sources (no SIMD paths), which is all the renderer needs.
if(NOT TARGET glimmerade::pixman)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(GLIMMERADE_PIXMAN QUIET IMPORTED_TARGET GLOBAL pixman-1)
  endif()
  if(GLIMMERADE_PIXMAN_FOUND)
    add_library(glimmerade::pixman ALIAS PkgConfig::GLIMMERADE_PIXMAN)
  elseif(GLIMMERADE_FETCH_DEPENDENCIES)
    glimmerade_fetch(pixman
      https://cairographics.org/releases/pixman-${GLIMMERADE_PIXMAN_RELEASE}.tar.gz GLIMMERADE_PIXMAN_SHA256)
    file(GLOB pixman_sources ${pixman_SOURCE_DIR}/pixman/pixman*.c)
    list(FILTER pixman_sources EXCLUDE REGEX "pixman-(mmx|sse2|ssse3|vmx|arm-neon|arm-simd|mips-dspr2|region)\\.c$")
    string(REPLACE "." ";" pixman_version_parts ${GLIMMERADE_PIXMAN_RELEASE})
    list(GET pixman_version_parts 0 PIXMAN_VERSION_MAJOR)
    list(GET pixman_version_parts 1 PIXMAN_VERSION_MINOR)
    list(GET pixman_version_parts 2 PIXMAN_VERSION_MICRO)
    configure_file(${pixman_SOURCE_DIR}/pixman/pixman-version.h.in ${pixman_BINARY_DIR}/pixman-version.h @ONLY)
    file(WRITE ${pixman_BINARY_DIR}/config.h
      "#define PACKAGE \"pixman\"\n#define HAVE_PTHREADS 1\n#define TLS __thread\n#define SIZEOF_LONG __SIZEOF_LONG__\n")
    add_library(glimmerade_pixman STATIC ${pixman_sources})
    target_compile_definitions(glimmerade_pixman PRIVATE HAVE_CONFIG_H)
    target_include_directories(glimmerade_pixman PUBLIC ${pixman_SOURCE_DIR}/pixman ${pixman_BINARY_DIR})
    target_compile_options(glimmerade_pixman PRIVATE -w)
    add_library(glimmerade::pixman ALIAS glimmerade_pixman)
  else()
    message(FATAL_ERROR "pixman-1 not found (install it, point CMAKE_FIND_ROOT_PATH at it, or set "
      "GLIMMERADE_FETCH_DEPENDENCIES)")
  endif()
endif()

# libpng and zlib: CMake's finders (the NDK's sysroot has zlib), else libpng's own CMake build.
if(NOT TARGET glimmerade::png)
  find_package(PNG QUIET)
  if(PNG_FOUND)
    set_target_properties(PNG::PNG ZLIB::ZLIB PROPERTIES IMPORTED_GLOBAL TRUE)
    add_library(glimmerade::png ALIAS PNG::PNG)
  elseif(GLIMMERADE_FETCH_DEPENDENCIES)
    find_package(ZLIB REQUIRED)
    glimmerade_fetch(libpng https://download.sourceforge.net/libpng/libpng-${GLIMMERADE_LIBPNG_RELEASE}.tar.xz
      GLIMMERADE_LIBPNG_SHA256)
    set(PNG_SHARED OFF CACHE BOOL "" FORCE)
    set(PNG_TESTS OFF CACHE BOOL "" FORCE)
    set(PNG_TOOLS OFF CACHE BOOL "" FORCE)
    add_subdirectory(${libpng_SOURCE_DIR} ${libpng_BINARY_DIR} EXCLUDE_FROM_ALL)
    target_include_directories(png_static INTERFACE ${libpng_SOURCE_DIR} ${libpng_BINARY_DIR})
    add_library(glimmerade::png ALIAS png_static)
  else()
    message(FATAL_ERROR "libpng not found (install it, point CMAKE_FIND_ROOT_PATH at it, or set "
      "GLIMMERADE_FETCH_DEPENDENCIES)")
  endif()
endif()

if(NOT TARGET glimmerade::pugixml)
  find_package(pugixml CONFIG QUIET)
  if(pugixml_FOUND)
    foreach(target pugixml::pugixml pugixml::shared pugixml::static)
      if(TARGET ${target})
        set_target_properties(${target} PROPERTIES IMPORTED_GLOBAL TRUE)
      endif()
    endforeach()
    add_library(glimmerade::pugixml ALIAS pugixml::pugixml)
  elseif(GLIMMERADE_FETCH_DEPENDENCIES)
    glimmerade_fetch(pugixml https://github.com/zeux/pugixml/releases/download/v${GLIMMERADE_PUGIXML_RELEASE}/pugixml-${GLIMMERADE_PUGIXML_RELEASE}.tar.gz
      GLIMMERADE_PUGIXML_SHA256)
    add_library(glimmerade_pugixml STATIC ${pugixml_SOURCE_DIR}/src/pugixml.cpp)
    target_include_directories(glimmerade_pugixml PUBLIC ${pugixml_SOURCE_DIR}/src)
    add_library(glimmerade::pugixml ALIAS glimmerade_pugixml)
  else()
    message(FATAL_ERROR "pugixml not found (install it, point CMAKE_FIND_ROOT_PATH at it, or set "
      "GLIMMERADE_FETCH_DEPENDENCIES)")
  endif()
endif()

# FlatBuffers: only its headers are compiled in; flatc, a program of the building machine, is found on PATH.
if(NOT TARGET glimmerade::flatbuffers)
  find_package(FlatBuffers CONFIG QUIET)
  add_library(glimmerade_flatbuffers INTERFACE)
  if(FlatBuffers_FOUND)
    get_target_property(flatbuffers_includes flatbuffers::flatbuffers INTERFACE_INCLUDE_DIRECTORIES)
    target_include_directories(glimmerade_flatbuffers INTERFACE ${flatbuffers_includes})
  elseif(GLIMMERADE_FETCH_DEPENDENCIES)
    glimmerade_fetch(flatbuffers
      https://github.com/google/flatbuffers/archive/refs/tags/v${GLIMMERADE_FLATBUFFERS_RELEASE}.tar.gz
      GLIMMERADE_FLATBUFFERS_SHA256)
    target_include_directories(glimmerade_flatbuffers INTERFACE ${flatbuffers_SOURCE_DIR}/include)
  else()
    message(FATAL_ERROR "FlatBuffers' headers not found (install them, point CMAKE_FIND_ROOT_PATH at them, or "
      "set GLIMMERADE_FETCH_DEPENDENCIES)")
  endif()
  add_library(glimmerade::flatbuffers ALIAS glimmerade_flatbuffers)
endif()
