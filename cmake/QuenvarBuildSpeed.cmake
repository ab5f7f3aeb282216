# A clean build has to stay short on a two-core CI machine as the project grows. Developers and
# CI build the same way, so a clash that a unity batch reveals shows up in everyone's build.
#
# Unity builds: a target's files compile in batches, so the Qt (and, in the tests, Google Test)
# headers are parsed and their templates instantiated once per batch instead of once per file.
# Names in anonymous namespaces and file-level statics must therefore be unique within a target.
# Precompiled headers: the headers most files include, compiled once per kind of target and
# reused by every target of that kind (the flags that matter to them are the same everywhere).
# Test programs and their support compile at a lower optimisation level: most of the build is
# test code, which only has to run, not run fast. The libraries they test stay at the build's
# level, so the tests exercise the same code the program ships and the benchmarks measure.

set(QUENVAR_UNITY_BATCH_SIZE 8)
set(QUENVAR_TESTS_OPTIMIZATION -O0)

# lld links the programs in a fraction of the time GNU ld takes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUENVAR_HAVE_LLD)
if(QUENVAR_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A precompiled header the compiler cannot use would silently slow every file down.
add_compile_options(-Winvalid-pch)

set(QUENVAR_PCH_CORE <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QJsonArray> <QJsonDocument>
    <QJsonObject> <QList> <QObject> <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUrl>
    <QVariant> <QVariantMap> <algorithm> <functional> <memory> <optional> <vector>)
set(QUENVAR_PCH_SCREENS ${QUENVAR_PCH_CORE} <QColor> <QImage> <QLabel> <QMouseEvent> <QPainter>
    <QWidget>)
# Qt's checks fail the GoogleTest case they stand in (the support header redefines them).
set(QUENVAR_PCH_TESTS ${QUENVAR_PCH_SCREENS} <QSignalSpy> <QTest> <gtest/gtest.h>
    ${CMAKE_SOURCE_DIR}/tests/support/QtChecksFailTheTest.h)

# moc given only the project's include folders (see the script).
get_target_property(QUENVAR_MOC Qt6::moc IMPORTED_LOCATION)
set(QUENVAR_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(QUENVAR_BINARY_DIR ${CMAKE_BINARY_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/QuenvarMoc.sh.in ${CMAKE_BINARY_DIR}/quenvar-moc @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)

# quenvar_speed_up(<target> CORE|SCREENS|TESTS): unity batches and the kind's precompiled header.
function(quenvar_speed_up target kind)
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/quenvar-moc)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${QUENVAR_UNITY_BATCH_SIZE})
  # Inside a batch every file counts as included, so a test fixture in an anonymous namespace
  # would be reported as if a header had declared it.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  if(kind STREQUAL "TESTS")
    # After the build type's own level on the command line, so it wins; the shared precompiled
    # header is built by a test target too, with the same level.
    target_compile_options(${target} PRIVATE ${QUENVAR_TESTS_OPTIMIZATION})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    # A program's moc output is empty or nearly so (its classes live in libraries); loading the
    # precompiled header for it took longer than compiling it without.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  get_property(owner GLOBAL PROPERTY QUENVAR_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${QUENVAR_PCH_${kind}})
    set_property(GLOBAL PROPERTY QUENVAR_PCH_OWNER_${kind} ${target})
  endif()
endfunction()
