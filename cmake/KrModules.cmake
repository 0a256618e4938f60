# Module helpers. A module is a folder with a CMakeLists.txt that calls
# kr_module(); its sources are every .cpp/.h below it, except those in
# sub-folders that are modules of their own.

function(kr_add_tree root)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${root})
    return()
  endif()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(dir ${l} DIRECTORY)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/${rel})
  endforeach()
endfunction()

function(kr_module_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.c)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  foreach(n IN LISTS nested)
    get_filename_component(ndir ${n} DIRECTORY)
    list(FILTER all EXCLUDE REGEX "^${ndir}/")
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# kr_module(name [DEPS targets...]) - a static, position-independent library
# that becomes part of the App shared library.
function(kr_module name)
  cmake_parse_arguments(M "NOT_IN_APP" "" "DEPS" ${ARGN})
  kr_module_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  set(compiled ${srcs})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT compiled)
    # A module that holds only headers so far still links.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    list(APPEND srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  if(NOT M_NOT_IN_APP)
    set_property(GLOBAL APPEND PROPERTY KR_APP_MODULES ${name})
  endif()
endfunction()

# kr_test(name [DEPS targets...] [QT]) - a GoogleTest executable from the
# sources of the current folder, registered with ctest.
function(kr_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "DEPS;ENV" ${ARGN})
  kr_module_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} kr_test_support GTest::gtest GTest::gmock)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
endfunction()

# App is one shared library made of every module's objects.
function(kr_link_app_modules)
  if(NOT TARGET App)
    return()
  endif()
  get_property(mods GLOBAL PROPERTY KR_APP_MODULES)
  foreach(m IN LISTS mods)
    target_sources(App PRIVATE $<TARGET_OBJECTS:${m}>)
  endforeach()
  target_link_libraries(App PUBLIC ${mods})
endfunction()
