# Every module (a folder under src/, declared in src/CMakeLists.txt) is a static library made of
# the sources it holds, so a new class needs no build edit. Folders that belong to the core link
# no Qt Widgets (Qt Gui, for images, they may use), which keeps widgets out of them.
set(QUENVAR_CORE_QT Qt6::Core Qt6::Gui Qt6::Concurrent)
set(QUENVAR_ALL_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Concurrent Qt6::Bluetooth Qt6::Multimedia Qt6::Svg)

set_property(GLOBAL PROPERTY QUENVAR_MODULE_TARGETS "")
set_property(GLOBAL PROPERTY QUENVAR_MODULE_FOLDERS "")

# quenvar_module(<folder under src> [CORE] [USES folders...] [LAYER_EXCEPTIONS folders...]
#                [LIBS extra...])
# USES names the modules (folders under src) whose code this one calls, LAYER_EXCEPTIONS those it
# reaches only through an include listed in scripts/layer-exceptions.txt; the module links
# exactly these (scripts/check_layers.py compares them with the includes). A subfolder declared
# as a module of its own (such as <subsystem>/rules) is declared before its parent and is left
# out of the parent's sources.
function(quenvar_module folder)
  cmake_parse_arguments(M "CORE" "" "USES;LAYER_EXCEPTIONS;LIBS" ${ARGN})
  get_property(declared GLOBAL PROPERTY QUENVAR_MODULE_FOLDERS)
  foreach(other ${declared})
    string(FIND "${folder}/" "${other}/" at)
    if(at EQUAL 0)
      message(FATAL_ERROR "quenvar_module(${folder}): declare it before its parent module ${other}")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${folder}/*.h")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(other ${declared})
    string(FIND "${other}/" "${folder}/" at)
    if(at EQUAL 0)
      set(kept "")
      foreach(source ${sources})
        string(FIND "${source}" "${CMAKE_SOURCE_DIR}/src/${other}/" inside)
        if(NOT inside EQUAL 0)
          list(APPEND kept ${source})
        endif()
      endforeach()
      set(sources ${kept})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUENVAR_MODULE_FOLDERS ${folder})
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  string(REPLACE "/" "_" name "quenvar_${folder}")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  # A section per function: the program's link leaves out what nothing calls and puts the code
  # that start-up runs side by side (see the program's link options in src/CMakeLists.txt).
  target_compile_options(${name} PRIVATE -ffunction-sections)
  set(modules "")
  foreach(used ${M_USES} ${M_LAYER_EXCEPTIONS})
    string(REPLACE "/" "_" used_name "quenvar_${used}")
    list(APPEND modules ${used_name})
  endforeach()
  if(M_CORE)
    target_link_libraries(${name} PUBLIC ${modules} ${QUENVAR_CORE_QT} ${M_LIBS})
    quenvar_speed_up(${name} CORE)
  else()
    target_link_libraries(${name} PUBLIC ${modules} ${QUENVAR_ALL_QT} ${M_LIBS})
    quenvar_speed_up(${name} SCREENS)
  endif()
  set_property(GLOBAL APPEND PROPERTY QUENVAR_MODULE_TARGETS ${name})
endfunction()

# One target for the program, the tests and the benchmarks that links every module; each module
# brings the ones it declares, in their order.
function(quenvar_collect_modules)
  get_property(targets GLOBAL PROPERTY QUENVAR_MODULE_TARGETS)
  add_library(quenvar_all INTERFACE)
  target_link_libraries(quenvar_all INTERFACE ${targets} ${QUENVAR_ALL_QT} PkgConfig::PLIST PkgConfig::DBUS1 QuenvarSQLite)
endfunction()

# quenvar_loadable_module(<name> <folder under src> LIBS ... [NEEDED_BY target...]): a module the
# app loads when first used (see LoadableModule), built into build/modules. It links only the
# libraries it names, never the app's own, and each target that loads it depends on it.
function(quenvar_loadable_module name folder)
  cmake_parse_arguments(M "" "" "LIBS;NEEDED_BY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp"
       "${CMAKE_SOURCE_DIR}/src/${folder}/*.h")
  add_library(${name} MODULE ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${M_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  # Only Qt's plugin entry points leave the module: its own calls and vtables are bound when it
  # is linked, not looked up by the loader in every library as it is loaded (on the main thread).
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  foreach(target ${M_NEEDED_BY})
    add_dependencies(${target} ${name})
  endforeach()
endfunction()
