# Interop of the save file with the reference runtime: a C# program of ours (compiled with mcs
# into an assembly named "Assembly-CSharp", run with mono) reads the files our writer makes,
# and writes files that our reader must read and write back byte for byte. Skipped (exit 77)
# where Mono is not installed.
if(NOT TARGET mf_save)
  return()
endif()

add_executable(save_interop_helper ${CMAKE_CURRENT_LIST_DIR}/interop/SaveInteropHelper.cpp)
target_link_libraries(save_interop_helper PRIVATE mf_save mf_warnings)

set(interop_dir ${CMAKE_CURRENT_BINARY_DIR}/interop)
set(interop_exe ${interop_dir}/Assembly-CSharp.exe)
set(interop_sh sh ${CMAKE_CURRENT_LIST_DIR}/interop/interop.sh)
set(save_fixtures ${MF_TEST_FIXTURES}/save)

add_test(NAME save_interop.compile
         COMMAND ${interop_sh} compile ${interop_exe} ${CMAKE_CURRENT_LIST_DIR}/interop/SaveInterop.cs)
set_tests_properties(save_interop.compile PROPERTIES FIXTURES_SETUP save_interop_exe)

# Our files: written from every fixture's JSON, and every fixture read and written again.
add_test(NAME save_interop.ours_from_json
         COMMAND save_interop_helper write-json ${save_fixtures} ${interop_dir}/from_json)
add_test(NAME save_interop.ours_from_reference_json
         COMMAND save_interop_helper write-json ${save_fixtures}/reference ${interop_dir}/from_reference_json)
add_test(NAME save_interop.ours_rewritten
         COMMAND save_interop_helper rewrite ${save_fixtures} ${interop_dir}/rewritten)
set_tests_properties(save_interop.ours_from_json save_interop.ours_from_reference_json
                     save_interop.ours_rewritten PROPERTIES FIXTURES_SETUP save_interop_ours)

# (a) The reference runtime reads our files into the fixtures' values.
add_test(NAME save_interop.reference_reads_ours_from_json
         COMMAND ${interop_sh} mono ${interop_exe} read-check ${interop_dir}/from_json ${save_fixtures})
add_test(NAME save_interop.reference_reads_ours_from_reference_json
         COMMAND ${interop_sh} mono ${interop_exe} read-check ${interop_dir}/from_reference_json
                 ${save_fixtures}/reference)
add_test(NAME save_interop.reference_reads_ours_rewritten
         COMMAND ${interop_sh} mono ${interop_exe} read-check ${interop_dir}/rewritten ${save_fixtures})
set_tests_properties(save_interop.reference_reads_ours_from_json
                     save_interop.reference_reads_ours_from_reference_json
                     save_interop.reference_reads_ours_rewritten
                     PROPERTIES FIXTURES_REQUIRED "save_interop_exe;save_interop_ours")

# (b) The reference runtime writes its cases; we read them into its values and write them back
# byte for byte.
add_test(NAME save_interop.reference_writes
         COMMAND ${interop_sh} mono ${interop_exe} write-cases ${interop_dir}/reference_cases)
set_tests_properties(save_interop.reference_writes PROPERTIES FIXTURES_REQUIRED save_interop_exe
                     FIXTURES_SETUP save_interop_cases)
add_test(NAME save_interop.we_read_reference_cases
         COMMAND save_interop_helper check ${interop_dir}/reference_cases)
set_tests_properties(save_interop.we_read_reference_cases PROPERTIES FIXTURES_REQUIRED save_interop_cases)

get_property(interop_tests DIRECTORY PROPERTY TESTS)
list(FILTER interop_tests INCLUDE REGEX "^save_interop\\.")
set_tests_properties(${interop_tests} PROPERTIES LABELS "save;interop" SKIP_RETURN_CODE 77)
