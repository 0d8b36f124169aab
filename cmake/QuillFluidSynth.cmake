# FluidSynth from third_party/, built with its own build files into a static
# library with nothing but the synthesiser, the soundfont loader and the MIDI
# player. Defines the target quill_fluidsynth.
include(ExternalProject)

set(quill_fluid_source ${CMAKE_SOURCE_DIR}/third_party/fluidsynth)
set(quill_fluid_binary ${CMAKE_BINARY_DIR}/third_party/fluidsynth)
set(quill_fluid_library ${quill_fluid_binary}/src/libfluidsynth.a)

set(quill_fluid_off
  openmp libsndfile libinstpatch pulseaudio alsa jack oss sdl2 pipewire dbus systemd readline
  lash ladspa midishare network ipv6 portaudio aufile coverage profiling)
set(quill_fluid_args
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
  -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  # The distribution's hardening; none of it changes what the synthesiser renders.
  "-DCMAKE_C_FLAGS=-fstack-protector-strong -D_FORTIFY_SOURCE=2"
  "-DCMAKE_CXX_FLAGS=-fstack-protector-strong -D_FORTIFY_SOURCE=2"
  -DBUILD_SHARED_LIBS=OFF
  -Denable-floats=OFF
  -Denable-threads=ON)
foreach(feature IN LISTS quill_fluid_off)
  list(APPEND quill_fluid_args -Denable-${feature}=OFF)
endforeach()

ExternalProject_Add(quill_fluidsynth_build
  SOURCE_DIR ${quill_fluid_source}
  BINARY_DIR ${quill_fluid_binary}
  CMAKE_ARGS ${quill_fluid_args}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${quill_fluid_binary} --target libfluidsynth
  INSTALL_COMMAND ""
  # Its own build decides what is out of date, so that a changed source is rebuilt.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${quill_fluid_library}
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_OUTPUT_ON_FAILURE ON)

pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0 gthread-2.0)
# The public headers: the release's, and the two its build generates.
file(MAKE_DIRECTORY ${quill_fluid_binary}/include)
add_library(quill_fluidsynth STATIC IMPORTED GLOBAL)
set_target_properties(quill_fluidsynth PROPERTIES
  IMPORTED_LOCATION ${quill_fluid_library}
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${quill_fluid_source}/include;${quill_fluid_binary}/include"
  INTERFACE_INCLUDE_DIRECTORIES "${quill_fluid_source}/include;${quill_fluid_binary}/include")
target_link_libraries(quill_fluidsynth INTERFACE PkgConfig::GLIB m)
add_dependencies(quill_fluidsynth quill_fluidsynth_build)
