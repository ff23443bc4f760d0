# The engine never includes a header of the game.
add_test(NAME layering.engine_includes_no_game
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/layering/engine_includes_no_game.sh ${CMAKE_SOURCE_DIR}/src)
