# The committed racer models, clips, looks and track-piece meshes are what tools/make-models writes.
add_test(NAME models.match_make_models COMMAND ${CMAKE_SOURCE_DIR}/tools/make-models --check)
