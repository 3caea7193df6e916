# Shared dependencies and the helpers every folder uses.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Sql Test PrintSupport Network)
find_package(OpenSSL 3 REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XMLSEC REQUIRED IMPORTED_TARGET xmlsec1-openssl)
# The client library under Qt's SQL driver, for statements executed without the driver's reset.
pkg_check_modules(MARIADB REQUIRED IMPORTED_TARGET libmariadb)
find_package(GTest REQUIRED)

set(CMAKE_AUTOMOC OFF)

# The Qt Widgets headers (QWidget, qdialog.h, ...): a library not declared GUI includes none.
set(_zel_widget_headers)
foreach(_d IN LISTS Qt6Widgets_INCLUDE_DIRS Qt6PrintSupport_INCLUDE_DIRS)
  if(_d MATCHES "Qt(Widgets|PrintSupport)$")
    file(GLOB _h RELATIVE ${_d} ${_d}/*)
    list(APPEND _zel_widget_headers ${_h})
  endif()
endforeach()
# Names that QtGui or QtCore also ship (qaction.h, qshortcut.h, ...) are not Widgets.
foreach(_d IN LISTS Qt6Gui_INCLUDE_DIRS Qt6Core_INCLUDE_DIRS)
  if(_d MATCHES "Qt(Gui|Core)$")
    file(GLOB _h RELATIVE ${_d} ${_d}/*)
    if(_h)
      list(REMOVE_ITEM _zel_widget_headers ${_h})
    endif()
  endif()
endforeach()
set(ZEL_WIDGET_HEADERS ${_zel_widget_headers} CACHE INTERNAL "Qt Widgets header names")
set(ZEL_WIDGET_LIBS Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt6::OpenGLWidgets)

# Refuses a library not declared GUI that links Qt Widgets (directly or through a GUI library) or
# includes one of its headers: rules and data modules must run without a screen.
function(_zel_check_links_no_widgets name)
  foreach(l IN LISTS ARGN)
    set(gui FALSE)
    if(l IN_LIST ZEL_WIDGET_LIBS)
      set(gui TRUE)
    elseif(TARGET ${l})
      get_target_property(gui ${l} ZEL_GUI)
    endif()
    if(gui)
      message(FATAL_ERROR "${name} is not a GUI library but links ${l}, which uses Qt Widgets. "
        "Screens go under forms/ in a library declared GUI.")
    endif()
  endforeach()
endfunction()

function(_zel_check_no_widgets name libs srcs)
  # Libraries may be defined after this one: check the links once every folder is read.
  # (a deferred call reads its variables late, so the names are written into it now)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _zel_check_links_no_widgets ${name} ${libs})")
  foreach(f IN LISTS srcs)
    file(STRINGS ${f} incs REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(i IN LISTS incs)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*$" "\\1" h "${i}")
      string(REGEX REPLACE "^Qt(Widgets|PrintSupport)/" "" base "${h}")
      if(h MATCHES "^Qt(Widgets|PrintSupport)(/|$)" OR base IN_LIST ZEL_WIDGET_HEADERS)
        message(FATAL_ERROR "${f} includes <${h}> (Qt Widgets) but ${name} is not a GUI library. "
          "Screens go under forms/ in a library declared GUI.")
      endif()
    endforeach()
  endforeach()
endfunction()

# Libraries and test programs are compiled as unity builds: their files, several to a compilation,
# parse the project's headers (and instantiate the templates) once per batch instead of once per
# file. A file that defines a file-local name (a helper, struct or constant in an anonymous
# namespace, or `static`) that another file of its target defines or calls too, or whose
# `using namespace` could change what another file calls, is listed APART and compiled on its own:
# together they would clash, or worse, turn into overloads where a call could pick the other
# file's helper. scripts/nomes-locais.py lists them for a target's files.
set(ZELMORA_UNITY_BATCH 8 CACHE STRING "Library files compiled together (0: each on its own)")
set(ZELMORA_TEST_UNITY_BATCH 8 CACHE STRING "Test files compiled together (0: each on its own)")

# zel_unity(TARGET BATCH n [APART file...]): files given with their full path. The APART files are
# also remembered for the fuzz tree, which compiles some of the same files into its own libraries.
function(zel_unity target)
  cmake_parse_arguments(A "" "BATCH" "APART" ${ARGN})
  if(NOT A_BATCH GREATER 0)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${A_BATCH})
  foreach(f IN LISTS A_APART)
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "${target}: APART names ${f}, which does not exist")
    endif()
  endforeach()
  if(A_APART)
    set_source_files_properties(${A_APART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    set_property(GLOBAL APPEND PROPERTY ZEL_UNITY_APART ${A_APART})
  endif()
endfunction()

# zel_add_library(NAME [PROGRAM] [GUI] [ONLY_FORMS|NO_FORMS] DIRS dir... LIBS lib... [APART file...])
# Builds one static library from every .cpp under the given folders (relative to the caller).
# PROGRAM: the library is linked into zelmora. GUI: it may use Qt Widgets (and gets AUTOMOC);
# without it the build refuses Widgets in its sources or its libraries.
# NO_FORMS / ONLY_FORMS: leave out / keep only the files under a forms/ folder.
# APART: files (relative to the caller) compiled outside the unity batches, see zel_unity.
function(zel_add_library name)
  cmake_parse_arguments(A "PROGRAM;GUI;ONLY_FORMS;NO_FORMS" "" "DIRS;LIBS;APART" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  if(A_NO_FORMS)
    list(FILTER srcs EXCLUDE REGEX "/forms/")
  elseif(A_ONLY_FORMS)
    list(FILTER srcs INCLUDE REGEX "/forms/")
  endif()
  if(NOT A_GUI)
    _zel_check_no_widgets(${name} "${A_LIBS}" "${srcs}")
  endif()
  add_library(${name} STATIC ${srcs})
  if(A_GUI)
    zel_pch(${name} telas)
  else()
    zel_pch(${name} base)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  # moc runs only for headers that declare Q_OBJECT.
  set_target_properties(${name} PROPERTIES AUTOMOC ON ZEL_GUI ${A_GUI})
  list(TRANSFORM A_APART PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  zel_unity(${name} BATCH ${ZELMORA_UNITY_BATCH} APART ${A_APART})
  if(A_PROGRAM)
    set_property(GLOBAL APPEND PROPERTY ZELMORA_PROGRAM_LIBS ${name})
  endif()
endfunction()

# zel_add_area(NAME DIRS dir... LIBS lib... [FORMS_LIBS lib...] [APART file...])
# An area of the program as two libraries: NAME, its data modules and rules (no Widgets), and
# NAME_forms, its screens (every file under a forms/ folder), which links NAME and platform_ui.
# APART: files of either library compiled outside the unity batches (see zel_unity).
function(zel_add_area name)
  cmake_parse_arguments(A "" "" "DIRS;LIBS;FORMS_LIBS;APART" ${ARGN})
  set(apart_rules ${A_APART})
  list(FILTER apart_rules EXCLUDE REGEX "(^|/)forms/")
  set(apart_forms ${A_APART})
  list(FILTER apart_forms INCLUDE REGEX "(^|/)forms/")
  zel_add_library_if_sources(${name} PROGRAM NO_FORMS DIRS ${A_DIRS} LIBS ${A_LIBS} APART ${apart_rules})
  set(forms_libs platform_ui ${A_FORMS_LIBS})
  if(TARGET ${name})
    list(PREPEND forms_libs ${name})
  else()
    list(PREPEND forms_libs ${A_LIBS})
  endif()
  zel_add_library_if_sources(${name}_forms PROGRAM GUI ONLY_FORMS DIRS ${A_DIRS} LIBS ${forms_libs}
    APART ${apart_forms})
endfunction()

# The test programs' own code is compiled without optimisation in the Testes build: it sets up
# cases and compares results, and -O1 more than doubled its compile time (a large part of a cold
# build) for no gain in the run, whose time is spent in the libraries (still -O1). Their
# precompiled header is compiled the same way, or clang refuses it.
function(zel_test_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Testes>:-O0>)
endfunction()

# zel_add_test(NAME SOURCES_DIR dir LIBS lib... [QT] [DB] [APART file...])
# One test executable from every .cpp in the folder; cases found by gtest_discover_tests at test time.
# QT: main creates a QApplication (offscreen). DB: the suite needs the test database server.
# APART: files compiled on their own, outside the unity batches (see zel_unity).
function(zel_add_test name)
  cmake_parse_arguments(A "QT;DB" "DIR" "LIBS;APART" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} test_support GTest::gtest GTest::gmock)
  if(A_QT)
    target_link_libraries(${name} PRIVATE test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE test_main_plain)
  endif()
  target_compile_definitions(${name} PRIVATE ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  zel_test_options(${name})
  zel_pch(${name} testes)
  list(TRANSFORM A_APART PREPEND ${A_DIR}/)
  zel_unity(${name} BATCH ${ZELMORA_TEST_UNITY_BATCH} APART ${A_APART})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600 FIXTURES_REQUIRED zel_certificados)
endfunction()

# Like zel_add_library, but does nothing while the folders hold no source yet.
function(zel_add_library_if_sources name)
  cmake_parse_arguments(A "PROGRAM;GUI;ONLY_FORMS;NO_FORMS" "" "DIRS;LIBS;APART" ${ARGN})
  set(s)
  foreach(d IN LISTS A_DIRS)
    file(GLOB_RECURSE f CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND s ${f})
  endforeach()
  if(A_NO_FORMS)
    list(FILTER s EXCLUDE REGEX "/forms/")
  elseif(A_ONLY_FORMS)
    list(FILTER s INCLUDE REGEX "/forms/")
  endif()
  if(s)
    zel_add_library(${name} ${ARGN})
  endif()
endfunction()

# Precompiled headers, one per kind of target and shared by every target of that kind: the Qt and
# standard headers nearly every file parses are compiled once per build instead of once per file,
# which more than halves the build. Only clang reuses one header across targets whose Qt modules
# differ (GCC refuses it when a QT_*_LIB macro differs), so other compilers build without.
#   base: libraries without screens; telas: screen libraries; testes: test programs.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  option(ZELMORA_PCH "Share precompiled headers between targets" ON)
else()
  set(ZELMORA_PCH OFF)
endif()
if(ZELMORA_PCH)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
endif()
set(_zel_pch_libs_base Qt6::Core Qt6::Sql)
set(_zel_pch_libs_telas Qt6::Core Qt6::Sql Qt6::Gui Qt6::Widgets)
# Qt Test's headers without its definitions: QT_TESTCASE_BUILDDIR names each test's own folder.
set(_zel_pch_libs_testes Qt6::Core Qt6::Sql Qt6::Gui Qt6::Widgets GTest::gtest GTest::gmock)
function(zel_pch target kind)
  if(NOT ZELMORA_PCH)
    return()
  endif()
  set(host zel_pch_${kind})
  if(NOT TARGET ${host})
    add_library(${host} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/vazio.cpp)
    target_link_libraries(${host} PRIVATE ${_zel_pch_libs_${kind}})
    if(kind STREQUAL "testes")
      zel_test_options(${host})
      target_include_directories(${host} PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    endif()
    target_precompile_headers(${host} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()
