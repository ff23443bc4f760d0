# The committed level scenes are what tools/make-levels writes from its design table.
add_test(NAME levels.match_make_levels COMMAND ${CMAKE_SOURCE_DIR}/tools/make-levels --check)
