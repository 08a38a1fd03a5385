# Runs a workflow preset of CMakePresets.json step by step, as
# `cmake --workflow --preset <name>` does, but fails when a step was killed:
# cmake --workflow (3.25 to 3.31) takes a step that a signal ended, ctest
# killed by the out-of-memory killer say, for one that passed, and goes on.
# Usage: cmake -P scripts/workflow.cmake <preset>
cmake_minimum_required(VERSION 3.25)
set(preset "${CMAKE_ARGV3}")
get_filename_component(project "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
file(READ "${project}/CMakePresets.json" presets)

string(JSON workflows LENGTH "${presets}" workflowPresets)
math(EXPR last "${workflows} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${presets}" workflowPresets ${index} name)
  if(name STREQUAL preset)
    string(JSON steps GET "${presets}" workflowPresets ${index} steps)
  endif()
endforeach()
if(NOT DEFINED steps)
  message(FATAL_ERROR "No workflow preset \"${preset}\" in ${project}/CMakePresets.json.")
endif()

set(commands_configure ${CMAKE_COMMAND} --preset)
set(commands_build ${CMAKE_COMMAND} --build --preset)
set(commands_test ${CMAKE_CTEST_COMMAND} --preset)
set(commands_package ${CMAKE_CPACK_COMMAND} --preset)
string(JSON count LENGTH "${steps}")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON type GET "${steps}" ${index} type)
  string(JSON name GET "${steps}" ${index} name)
  math(EXPR number "${index} + 1")
  message("\nExecuting workflow step ${number} of ${count}: ${type} preset \"${name}\"\n")
  execute_process(COMMAND ${commands_${type}} ${name} WORKING_DIRECTORY "${project}"
                  RESULT_VARIABLE status)
  # A number for an exit, a text for a signal ("Subprocess terminated").
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "The ${type} step \"${name}\" of the workflow ${preset} failed: ${status}")
  endif()
endforeach()
