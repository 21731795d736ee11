# compare_pictures.cmake -- draws the pictures into a fresh folder and checks
# that they are, byte for byte, the files committed in img/ (no more, no fewer).
#   cmake -DTOOL=draw_pictures -DOUT=folder -DIMG=img -P compare_pictures.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "draw_pictures failed: ${rc}")
endif()

file(GLOB drawn RELATIVE ${OUT} ${OUT}/*)
file(GLOB kept RELATIVE ${IMG} ${IMG}/*)
list(SORT drawn)
list(SORT kept)
if(NOT drawn STREQUAL kept)
  message(FATAL_ERROR "the tool draws [${drawn}]\nimg/ holds [${kept}]")
endif()
list(LENGTH drawn count)
if(NOT count EQUAL 40)
  message(FATAL_ERROR "expected 40 pictures, the tool drew ${count}")
endif()

set(differ "")
foreach(f IN LISTS drawn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${IMG}/${f}
                  RESULT_VARIABLE d)
  if(NOT d EQUAL 0)
    list(APPEND differ ${f})
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "drawn again, these differ from img/: ${differ}\n"
                      "(redraw with: cmake --build <build> --target pictures)")
endif()
message(STATUS "all ${count} pictures reproduced")
