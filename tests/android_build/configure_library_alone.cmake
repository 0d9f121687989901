# cmake -DSOURCE=<repo> -DWORK=<folder> -DGENERATOR=<generator> [-DJAVA_HOME=<jdk>] -P configure_library_alone.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/pkgconfig)
# A pkg-config that knows the engine's libraries and nothing else.
execute_process(COMMAND pkg-config --variable=pcfiledir pixman-1 OUTPUT_VARIABLE pc_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(module pixman-1 libpng libpng16 zlib)
  if(EXISTS ${pc_dir}/${module}.pc)
    file(COPY ${pc_dir}/${module}.pc DESTINATION ${WORK}/pkgconfig)
  endif()
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} ${WORK}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
if(JAVA_HOME)
  set(java_home -DJAVA_HOME=${JAVA_HOME})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR}
    -DGLIMMERADE_BUILD_TESTS=OFF -DGLIMMERADE_BUILD_BENCHMARKS=OFF -DGLIMMERADE_BUILD_TOOLS=OFF
    -DGLIMMERADE_BUILD_HOSTS=OFF ${java_home}
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the library alone does not configure:\n${output}\n${errors}")
endif()
file(READ ${WORK}/build/CMakeCache.txt cache)
foreach(found "SDL2_FOUND:INTERNAL=1" "SDL2_MIXER_FOUND:INTERNAL=1" "GLIMMERADE_RSVG_FOUND:INTERNAL=1" "GTest_DIR:PATH=/" "benchmark_DIR:PATH=/")
  string(FIND "${cache}" "${found}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "the library's configure looked for and found what it does not need: ${found}")
  endif()
endforeach()
file(READ ${WORK}/build/build.ninja targets)
if(NOT targets MATCHES "libglimmerade_android\\.so")
  message(FATAL_ERROR "the library alone has no rule for libglimmerade_android.so")
endif()
foreach(unwanted glimmerade-headless engine_tests glimmerade_svg engine_audio_sdl)
  if(targets MATCHES "build ${unwanted}[: ]")
    message(FATAL_ERROR "the library alone still builds ${unwanted}")
  endif()
endforeach()
