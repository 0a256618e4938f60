# Module helpers. A module is a folder with a CMakeLists.txt that calls
# kr_module(); its sources are every .cpp/.h below it, except those in
# sub-folders that are modules of their own.
#
# A module whose folder holds .qml files, or a header that declares a QML type
# (QML_ELEMENT, QML_SINGLETON, ...), is part of the one QML module "Kestrel":
# its C++ and its QML are built once, into the static library kestrel_qml, and
# the module's own name becomes an interface target that links it. So moc runs
# once per header, the QML type registration sees every view model, and a test
# links a view model by naming its module as usual. QML files are reachable
# flat as qrc:/qt/qml/Kestrel/<File>.qml whatever folder they live in, and every
# file under assets/images/ is in the resources as qrc:/assets/images/<file>.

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

# The files of `dir` matching the extensions, leaving out sub-folders that
# are modules of their own.
function(kr_module_files out dir)
  set(globs)
  foreach(ext IN LISTS ARGN)
    list(APPEND globs ${dir}/*.${ext})
  endforeach()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${globs})
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  foreach(n IN LISTS nested)
    get_filename_component(ndir ${n} DIRECTORY)
    list(FILTER all EXCLUDE REGEX "^${ndir}/")
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(kr_module_sources out dir)
  kr_module_files(all ${dir} cpp h c)
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Whether one of `headers` declares a QML type.
function(kr_declares_qml_types out)
  set(found FALSE)
  foreach(h IN LISTS ARGN)
    if(h MATCHES "\\.h$")
      file(STRINGS ${h} hits REGEX "^[ \t]*QML_(ELEMENT|NAMED_ELEMENT|SINGLETON|UNCREATABLE|ANONYMOUS|ATTACHED)")
      if(hits)
        set(found TRUE)
        break()
      endif()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# kr_module(name [DEPS targets...]) - a static, position-independent library
# that becomes part of the App shared library.
function(kr_module name)
  cmake_parse_arguments(M "NOT_IN_APP" "" "DEPS" ${ARGN})
  kr_module_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  kr_module_files(qml ${CMAKE_CURRENT_SOURCE_DIR} qml js)
  kr_declares_qml_types(has_types ${srcs})
  if(qml OR has_types)
    if(M_NOT_IN_APP)
      message(FATAL_ERROR "${name}: QML types and files belong to the app's Kestrel module")
    endif()
    kr_qml_part(${name} SOURCES ${srcs} QML_FILES ${qml} DEPS ${M_DEPS})
    return()
  endif()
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

# Records one folder's share of the Kestrel module; kr_finish_qml_module()
# builds them all into kestrel_qml at the end of the configuration.
function(kr_qml_part name)
  cmake_parse_arguments(Q "" "" "SOURCES;QML_FILES;DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE kestrel_qml)
  set_property(GLOBAL APPEND PROPERTY KR_QML_PARTS ${name})
  set_property(GLOBAL APPEND PROPERTY KR_QML_SOURCES ${Q_SOURCES})
  set_property(GLOBAL APPEND PROPERTY KR_QML_FILES ${Q_QML_FILES})
  set_property(GLOBAL APPEND PROPERTY KR_QML_DEPS ${Q_DEPS})
  # The generated type registration includes each header by its bare name.
  set_property(GLOBAL APPEND PROPERTY KR_QML_INCLUDE_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(s IN LISTS Q_SOURCES)
    get_filename_component(d ${s} DIRECTORY)
    set_property(GLOBAL APPEND PROPERTY KR_QML_INCLUDE_DIRS ${d})
  endforeach()
endfunction()

# kr_qml_files(files...) - QML files of a folder that is not a kr_module (the
# App library's own folder).
function(kr_qml_files)
  foreach(f IN LISTS ARGN)
    get_filename_component(abs ${f} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KR_QML_FILES ${abs})
  endforeach()
endfunction()

function(kr_finish_qml_module)
  get_property(srcs GLOBAL PROPERTY KR_QML_SOURCES)
  get_property(qml GLOBAL PROPERTY KR_QML_FILES)
  get_property(deps GLOBAL PROPERTY KR_QML_DEPS)
  get_property(dirs GLOBAL PROPERTY KR_QML_INCLUDE_DIRS)
  get_property(parts GLOBAL PROPERTY KR_QML_PARTS)
  list(REMOVE_DUPLICATES deps)
  list(REMOVE_DUPLICATES dirs)
  # Parts that name each other are one library already.
  foreach(p IN LISTS parts)
    list(REMOVE_ITEM deps ${p})
  endforeach()

  # One flat resource folder: two QML files of one name would shadow each other.
  set(seen)
  foreach(f IN LISTS qml)
    get_filename_component(base ${f} NAME)
    if(base IN_LIST seen)
      message(FATAL_ERROR "two QML files are named ${base}; QML file names must be unique in the app")
    endif()
    list(APPEND seen ${base})
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${base})
    file(STRINGS ${f} singleton REGEX "^pragma Singleton")
    if(singleton)
      set_source_files_properties(${f} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()

  set(stub ${CMAKE_BINARY_DIR}/kestrel_qml_empty.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "")
  endif()
  add_library(kestrel_qml STATIC ${stub} ${srcs})
  # A plain module may include a QML part's headers while a QML part uses
  # that module (the connect flow and its dialogs, the home page and the
  # connect flow): static libraries may link in a cycle, but moc's target
  # must not wait for the libraries it links.
  set_target_properties(kestrel_qml PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOGEN_ORIGIN_DEPENDS OFF)
  target_include_directories(kestrel_qml PUBLIC ${PROJECT_SOURCE_DIR})
  target_include_directories(kestrel_qml PRIVATE ${dirs})
  target_compile_options(kestrel_qml PRIVATE -Wall -Wextra)
  target_link_libraries(kestrel_qml PUBLIC Qt6::Quick Qt6::Qml Qt6::QuickControls2 ${deps})
  # Ninja reruns moc only for files it already read: when the module's
  # files change, drop moc's stamp so an existing build runs it again.
  set(list_file ${CMAKE_BINARY_DIR}/kestrel_qml_sources.txt)
  string(REPLACE ";" "\n" listed "${srcs}")
  set(old_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_list)
  endif()
  if(NOT old_list STREQUAL "${listed}\n")
    file(WRITE ${list_file} "${listed}\n")
    file(REMOVE ${CMAKE_BINARY_DIR}/kestrel_qml_autogen/timestamp)
  endif()
  qt_add_qml_module(kestrel_qml
    URI Kestrel
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Kestrel
    NO_PLUGIN
    QML_FILES ${qml})

  file(GLOB images CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/images/*)
  if(images)
    foreach(img IN LISTS images)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${img})
      set_source_files_properties(${img} PROPERTIES QT_RESOURCE_ALIAS ${rel})
    endforeach()
    qt_add_resources(kestrel_qml kestrel_assets PREFIX / FILES ${images})
  endif()
  # The Material style settings, read by Qt Quick Controls at start.
  set(conf ${PROJECT_SOURCE_DIR}/app/core/theme/qtquickcontrols2.conf)
  if(EXISTS ${conf})
    set_source_files_properties(${conf} PROPERTIES QT_RESOURCE_ALIAS qtquickcontrols2.conf)
    qt_add_resources(kestrel_qml kestrel_style PREFIX / FILES ${conf})
  endif()
  set_property(GLOBAL APPEND PROPERTY KR_APP_MODULES kestrel_qml)
endfunction()

# kr_test(name [DEPS targets...] [WEB_ENGINE] [RESOURCE_LOCK name]) - a
# GoogleTest executable from the sources of the current folder, registered with
# ctest. Tests that start the engine on the connect flow's fixed local ports
# (12334, 13435, 17650, 16450, 16756) take RESOURCE_LOCK engine_fixed_ports,
# so no two of them run at once.
# WEB_ENGINE: the test opens a web view. Under AddressSanitizer the web
# engine's own code frees an object with a sized delete of another size
# (inside libQt6WebEngineCore, not ours), so that one check is off for such
# tests; so is leak detection, whose tracer the web engine's many threads
# crash now and then at exit after every test has passed; memory errors still
# fail them. Every other option the run sets is kept.
function(kr_test name)
  cmake_parse_arguments(T "WEB_ENGINE" "TIMEOUT;RESOURCE_LOCK" "DEPS;ENV" ${ARGN})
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
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  if(T_WEB_ENGINE)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION
      "ASAN_OPTIONS=string_append::new_delete_type_mismatch=0:detect_leaks=0")
  endif()
endfunction()

# App is one shared library made of every module's objects.
function(kr_link_app_modules)
  kr_finish_qml_module()
  if(NOT TARGET App)
    return()
  endif()
  get_property(mods GLOBAL PROPERTY KR_APP_MODULES)
  foreach(m IN LISTS mods)
    target_sources(App PRIVATE $<TARGET_OBJECTS:${m}>)
  endforeach()
  target_link_libraries(App PUBLIC ${mods})
endfunction()
