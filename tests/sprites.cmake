# The committed interface and effect sprites are what tools/make-sprites rasterises from
# assets/sprites-src/ (rsvg-convert comes with tools/bootstrap; the check fails when it is missing).
add_test(NAME sprites.match_make_sprites COMMAND ${CMAKE_SOURCE_DIR}/tools/make-sprites --check)
