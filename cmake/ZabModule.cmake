# One static library per subsystem folder; sources are picked up by glob so that adding a file
# needs no edit here.
function(zab_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)  # a folder whose first file has not been written yet
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Headers nearly every file of the editor's windows includes: precompiled once per library, they
# spare each file the parse of Qt's widget headers.
set(ZAB_QT_PCH <QApplication> <QDialog> <QKeyEvent> <QLabel> <QLineEdit> <QMessageBox> <QPushButton>
    <QSettings> <QString> <QStringList> <QTableView> <QWidget> <map> <memory> <string> <vector>)
set(ZAB_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <filesystem> <fstream> <map> <memory> <string> <vector>)

# Test suites share two precompiled headers, one for suites with Qt's widgets and one for those
# without, built by two small owners in tests/support with only the definitions every suite has
# (a header precompiled with a definition a user lacks is refused by the compiler).
set(ZAB_TEST_DEFINITIONS
  ZAB_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
  ZAB_BIN_DIR="${ZAB_BIN_DIR}"
  ZAB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# A GoogleTest executable registered with CTest. Tests that show widgets run offscreen.
function(zab_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(pch_owner zab_test_pch_core)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^(Qt6::Widgets|zab_ui|zab_app|zab_help_window|zab_test_window_main)$")
      set(pch_owner zab_test_pch_qt)
    endif()
  endforeach()
  target_precompile_headers(${name} REUSE_FROM ${pch_owner})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Shared helpers are included as "support/NAME.h".
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ${ZAB_TEST_DEFINITIONS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZAB_LOCK_DIR=${CMAKE_BINARY_DIR}/test-locks")
endfunction()
