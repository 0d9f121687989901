# Plays table_view.jsonl on the table demo and checks its dump: a drag of 200 points up the 576 x 768 window
# scrolls the table from cells 0-2 to cells 2-4, so the tap near the view's bottom lands on cell 4.
# Run with -DHEADLESS=<glimmerade-headless> -DSCRIPT=<table_view.jsonl> -DOUT=<folder>.
cmake_minimum_required(VERSION 3.22)
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${HEADLESS} --demo table --size 576x768 --seed 1 --script ${SCRIPT}
  WORKING_DIRECTORY ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the script did not play to its end (${status})")
endif()
file(READ ${OUT}/table_view.json dump)

function(expect what actual wanted)
  if(NOT "${actual}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${what}: ${actual}, wanted ${wanted}")
  endif()
endfunction()

string(JSON tappedIndex GET "${dump}" game tapped)
string(JSON taps GET "${dump}" game taps)
string(JSON offsetY GET "${dump}" game offset 1)
expect("tapped index" "${tappedIndex}" 4)
expect("taps" "${taps}" 1)
expect("content offset" "${offsetY}" -300)

# The same index on the node "tapped" of the demo layer, as a reader of the scene would find it.
string(JSON layers LENGTH "${dump}" scene children)
set(user "")
math(EXPR lastLayer "${layers} - 1")
foreach(layer RANGE ${lastLayer})
  string(JSON nodes LENGTH "${dump}" scene children ${layer} children)
  if(nodes EQUAL 0)
    continue()
  endif()
  math(EXPR lastNode "${nodes} - 1")
  foreach(node RANGE ${lastNode})
    string(JSON name GET "${dump}" scene children ${layer} children ${node} name)
    if(name STREQUAL "tapped")
      string(JSON user GET "${dump}" scene children ${layer} children ${node} user)
    endif()
  endforeach()
endforeach()
expect("user value of \"tapped\"" "${user}" 4)
