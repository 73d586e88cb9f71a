# Programs built with the sanitizers carry the suppressions of tests/lsan.supp inside them
# (LeakSanitizer asks every program for its built-in list), so a program started by hand,
# without LSAN_OPTIONS, is judged by the same list as the tests: a leak inside a system library
# that lives until the process ends does not turn its exit status into a failure, while a leak of
# our own still does. Included at the end of the top-level list, once every target exists.
file(READ ${CMAKE_SOURCE_DIR}/tests/lsan.supp TVX_LEAK_SUPPRESSIONS)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/tests/lsan.supp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.cpp.in
               ${CMAKE_BINARY_DIR}/LeakSuppressions.cpp @ONLY)
add_library(tvx_leak_suppressions OBJECT ${CMAKE_BINARY_DIR}/LeakSuppressions.cpp)

function(tvx_add_leak_suppressions directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:tvx_leak_suppressions>)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tvx_add_leak_suppressions(${subdirectory})
  endforeach()
endfunction()
tvx_add_leak_suppressions(${CMAKE_SOURCE_DIR})
