# A program that stores events and says which are committed, for the test that kills it.
add_executable(event_store_writer ${CMAKE_CURRENT_SOURCE_DIR}/helpers/event_store_writer.cpp)
target_link_libraries(event_store_writer PRIVATE mf_engine mf_warnings)
add_dependencies(platform_tests event_store_writer)
target_compile_definitions(platform_tests PRIVATE
                           MF_EVENT_STORE_WRITER="$<TARGET_FILE:event_store_writer>")


# `events` lists what a headless run stored, oldest first, one JSON object a line, sent or not;
# no app key reaches the file; a damaged database is refused with one line and left alone.
add_test(NAME launcher.events_list
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/events_list.sh $<TARGET_FILE:marrowfen>
                 ${CMAKE_CURRENT_BINARY_DIR}/launcher)
