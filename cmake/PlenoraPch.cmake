# Precompiled headers for the outside headers nearly every file includes (the standard library,
# Qt, QCoro, nlohmann::json). Two are built: one for the platform layers, the app and the programs
# that link it, and one with GoogleTest and QtTest added for the test programs. Every other target
# reuses one of them, so a build makes each once.
#
# Only outside headers belong here: a change to one of our own headers must not rebuild every
# file. The targets that reuse a header must compile with the same language options as its owner
# (PIC, visibility, standard), which is why the engine, the runner and the app module's entry
# (hidden visibility) keep their own plain compiles.

# Clang reports a header precompiled with other options as an error, which keeps the reuse
# honest; with other compilers it stays off.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  option(PLENORA_PCH "Precompile the outside headers" ON)
else()
  option(PLENORA_PCH "Precompile the outside headers" OFF)
endif()

set(PLENORA_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <cstddef>
  <cstdint> <cstdlib> <exception> <functional> <future> <limits> <map> <memory> <mutex>
  <optional> <stdexcept> <string> <thread> <type_traits> <utility> <vector>
  <QAbstractButton> <QApplication> <QByteArray> <QCheckBox> <QColor> <QComboBox>
  <QCoreApplication> <QCryptographicHash> <QDate> <QDateTime> <QDebug> <QDir> <QElapsedTimer>
  <QEvent> <QEventLoop> <QFile> <QFileInfo> <QFontMetricsF> <QFrame> <QFuture> <QHBoxLayout>
  <QHash> <QImage> <QKeyEvent> <QLabel> <QLayout> <QLineEdit> <QList> <QLocale> <QMouseEvent>
  <QMutex> <QObject> <QPainter> <QPainterPath> <QPlainTextEdit> <QPointF> <QPointer>
  <QPushButton> <QRectF> <QRegularExpression> <QScrollArea> <QScrollBar> <QSet> <QShortcut>
  <QStackedWidget> <QString> <QStringList> <QTabBar> <QTemporaryDir> <QTextLayout> <QThread>
  <QThreadPool> <QTime> <QTimer> <QUrl> <QUrlQuery> <QVariant> <QVariantAnimation>
  <QVBoxLayout> <QWidget>
  <QCoroFuture> <QCoroSignal> <QCoroTask> <QCoroTimer>
  <nlohmann/json.hpp>)

set(PLENORA_TEST_PCH_HEADERS ${PLENORA_PCH_HEADERS}
  <QSignalSpy> <QTest> <gmock/gmock.h> <gtest/gtest.h>)

# The targets defined in dir and the folders below it.
function(plenora_targets_below out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    plenora_targets_below(more ${sub})
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# plenora_use_pch(<owner> <headers-var> <target>...): owner precompiles the headers; every other
# target given that compiles C++ sources reuses its header.
function(plenora_use_pch owner headers)
  if(NOT PLENORA_PCH OR NOT TARGET ${owner})
    return()
  endif()
  target_precompile_headers(${owner} PRIVATE ${${headers}})
  foreach(target IN LISTS ARGN)
    if(target STREQUAL owner)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(srcs ${target} SOURCES)
    list(FILTER srcs INCLUDE REGEX "\\.(cpp|cc)$")
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    if(srcs AND NOT visibility)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
  endforeach()
endfunction()

# Called once every folder is added.
function(plenora_precompile_headers)
  if(NOT PLENORA_PCH)
    return()
  endif()
  plenora_targets_below(all_targets ${CMAKE_SOURCE_DIR})
  # The platform layers, the app, the gallery and the benchmarks share the app side's header.
  # Below tests/, the programs on the test support library take the test header; the child
  # programs tests start, which link only the app, take the app's.
  set(app_side "")
  set(test_programs "")
  foreach(target IN LISTS all_targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    if(rel MATCHES "^tests(/|$)")
      get_target_property(libs ${target} LINK_LIBRARIES)
      if(plenora_test_support IN_LIST libs)
        list(APPEND test_programs ${target})
      elseif(plenora_app IN_LIST libs)
        list(APPEND app_side ${target})
      endif()
    elseif(rel MATCHES "^(src/platform|src/app|tools|bench)(/|$)" AND NOT target MATCHES "^startup_(probe|map_shot)$")
      list(APPEND app_side ${target})
    endif()
  endforeach()
  plenora_use_pch(plenora_platform_system PLENORA_PCH_HEADERS ${app_side})
  if(TARGET plenora_test_support)
    plenora_use_pch(plenora_test_support PLENORA_TEST_PCH_HEADERS ${test_programs})
  endif()
endfunction()
