# The launcher as players and tools use it: subcommands and a headless run, each a command line.
set(launcher $<TARGET_FILE:marrowfen>)
set(launcher_dir ${CMAKE_CURRENT_BINARY_DIR}/launcher)

# `save dump` prints exactly the JSON of each reference fixture.
foreach(fixture new_game completed_lists negative_and_extremes)
  add_test(NAME launcher.save_dump.${fixture}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/save_dump.sh ${launcher}
                   ${MF_TEST_FIXTURES}/save/${fixture}.save ${MF_TEST_FIXTURES}/save/${fixture}.json)
endforeach()

# A damaged file: one line naming the offset and the reason, exit status 1.
add_test(NAME launcher.save_dump.refuses_garbage
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/save_refuses.sh ${launcher} ${launcher_dir})

# Every scene of the game loads and holds what the game looks up.
add_test(NAME launcher.check COMMAND ${launcher} check)

# The game starts without a window, opens its level, writes its first save, and runs on.
add_test(NAME launcher.headless_new_game
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/headless_new_game.sh ${launcher} ${launcher_dir}
                 ${MF_TEST_FIXTURES}/save/new_game.save)

# Bad command lines are refused with a usage text.
add_test(NAME launcher.bad_option COMMAND ${launcher} --frames many)
set_tests_properties(launcher.bad_option PROPERTIES WILL_FAIL TRUE)

# The ad network's modes by --ads, and a data folder's ads.json that cannot be used.
add_test(NAME launcher.ads_modes
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/ads_modes.sh ${launcher} ${launcher_dir})

# A headless run reports scene, frames and times; a scripted Escape ends it.
add_test(NAME launcher.headless_report
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/headless_report.sh ${launcher} ${launcher_dir})

# Two `save write`s at once on one file, 200 times: both succeed, one whole record is left.
add_test(NAME launcher.save_write.two_writers
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/save_write_race.sh ${launcher} ${launcher_dir}
                 ${MF_TEST_FIXTURES}/save/new_game.json ${MF_TEST_FIXTURES}/save/completed_lists.json)

# `save write` onto a device, a FIFO, a folder or a link: one line, status 1, nothing changed.
add_test(NAME launcher.save_write.refuses_what_is_not_a_file
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/save_write_refuses.sh ${launcher} ${launcher_dir}
                 ${MF_TEST_FIXTURES}/save/new_game.json)

# A data folder that takes no save: the run plays, the player is told once, status 1.
add_test(NAME launcher.headless_progress_not_kept
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/headless_progress_not_kept.sh ${launcher}
                 ${launcher_dir})

# Save files the launcher must not take for saves (a FIFO, a file it may not open): one line
# each, the exit status, and the folder left as it was. The permission cases skip under root.
foreach(case dump_fifo dump_unreadable game_fifo_save game_fifo_backup game_unreadable_save
             game_unreadable_backup)
  add_test(NAME launcher.save_bad_files.${case}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/save_bad_files.sh ${launcher} ${launcher_dir}
                   ${MF_TEST_FIXTURES}/save/completed_lists.save ${case})
  set_tests_properties(launcher.save_bad_files.${case} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endforeach()

# Numbers out of range in a save JSON or an input script, and a record too large for a save
# file: one line, exit status 1, the target file unchanged or not created.
add_test(NAME launcher.bad_numbers
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/bad_numbers.sh ${launcher} ${launcher_dir}
                 ${MF_TEST_FIXTURES}/save/new_game.json)

# Scenes missing or broken in a copy of the assets: `check` names each one and exits 1, and the
# game, instead of staying on the start-up scene, ends with a line naming the scene it could
# not open and exits 1. One row each: fault, what runs, exit status, stream, the line it prints.
function(mf_scene_fault name fault mode status stream pattern)
  add_test(NAME launcher.scene_fault.${name}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/scene_fault.sh ${launcher}
                   ${launcher_dir}/scene_fault_${name} ${MF_ASSETS_DIR} ${fault} ${mode} ${status}
                   ${stream} ${pattern})
endfunction()
set(required "a required scene is missing [(]the start-up scene and every level scene[)]")
mf_scene_fault(intact_check intact check 0 out "^checked [0-9]+ scenes and [0-9]+ prefabs?: no problems$")
mf_scene_fault(intact_game intact game 0 out "^scene Level1, 60 frames, 1[.]00 game s")
mf_scene_fault(missing_level_check missing:Level1 check 1 out "/scenes/Level1[.]json: ${required}$")
mf_scene_fault(missing_level_only missing:Level1 check 1 out "^checked 31 scenes and [0-9]+ prefabs?: 1 problem$")
mf_scene_fault(missing_level_game missing:Level1 game 1 err
               "^marrowfen: cannot open scene .Level1.: .*/scenes/Level1[.]json: no such file$")
if(TARGET mf_sdl)
  mf_scene_fault(missing_level_window missing:Level1 window 1 err
                 "^marrowfen: cannot open scene .Level1.: .*/scenes/Level1[.]json: no such file$")
  # It opens a window: it takes its turn on the display with the window tests.
  set_tests_properties(launcher.scene_fault.missing_level_window PROPERTIES RESOURCE_LOCK display)
endif()
mf_scene_fault(missing_last_level_check missing:Level30 check 1 out "/scenes/Level30[.]json: ${required}$")
mf_scene_fault(missing_startup_check missing:Startup check 1 out "/scenes/Startup[.]json: ${required}$")
mf_scene_fault(missing_startup_game missing:Startup game 1 err "^marrowfen: cannot open scene .Startup.: .*/scenes/Startup[.]json: no such file$")
mf_scene_fault(syntax_level_check syntax:Level1 check 1 out "/scenes/Level1[.]json: line 1, column [0-9]+: ")
mf_scene_fault(syntax_level_game syntax:Level1 game 1 err
               "^marrowfen: cannot open scene .Level1.: .*/scenes/Level1[.]json: line 1, column [0-9]+: ")
mf_scene_fault(unknown_type_level_game unknown:Level1 game 1 err
               "^marrowfen: cannot open scene .Level1.: .*/scenes/Level1[.]json: node .Ground., component Nope: no such component type")

# A level played by scripted taps on the HUD's buttons: tap to play, the race, done, the next level.
add_test(NAME launcher.headless_level_by_taps
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/headless_level_by_taps.sh ${launcher} ${launcher_dir})

# A new player's first level from an empty data folder, by scripted touches: the packet, its
# flaps, the tutorial's parts, the race, done, level 2; a restart resumes there.
add_test(NAME launcher.headless_new_player
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/headless_new_player.sh ${launcher} ${launcher_dir})

# `marrowfen sim`: the bot wins levels 1 and 2 from an empty data folder and prints its JSON
# line; a level it cannot finish in its game-time limit exits 1 saying where it was stuck;
# offers taken bring more bricks; several levels in one run; the table of levels 1 to 30 for the
# best and the weak bot.
foreach(level 1 2)
  add_test(NAME launcher.sim.wins_level_${level}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/sim.sh ${launcher} ${launcher_dir} win ${level})
endforeach()
add_test(NAME launcher.sim.stuck
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/sim.sh ${launcher} ${launcher_dir} stuck)
add_test(NAME launcher.sim.offers
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/sim.sh ${launcher} ${launcher_dir} offers 9)
add_test(NAME launcher.sim.levels
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/sim.sh ${launcher} ${launcher_dir} levels)
add_test(NAME launcher.sim.table
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/sim.sh ${launcher} ${launcher_dir} table)
set_tests_properties(launcher.sim.table PROPERTIES TIMEOUT 120)

# The bot plays 300 levels in a row in one process: no level stuck, the save after each one
# reads back and holds the game's progress, progress only grows, memory stays level.
add_test(NAME launcher.soak
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/soak.sh ${launcher} ${launcher_dir} 300)
set_tests_properties(launcher.soak PROPERTIES TIMEOUT 180)

# The game killed (SIGKILL) 200 times while it plays and saves, at random moments and inside
# save writes, and started again on the same folder: nothing saved is lost, the save and the
# event store read back, every restart plays on from the save.
add_test(NAME launcher.kill_saves
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/kill_saves.sh ${launcher} ${launcher_dir} 200)
set_tests_properties(launcher.kill_saves PROPERTIES TIMEOUT 240)

# The game's screens in a window at chosen moments of scripted runs (packet choice, assembly,
# countdown, race, obstacle, finish, base, level complete, game over, lucky wheel, ad page, ad
# loading), written to screens/ in the build folder; each shows something, no two alike.
if(TARGET mf_sdl)
  add_test(NAME launcher.screens
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/screens.sh ${launcher}
                   ${CMAKE_BINARY_DIR}/screens ${launcher_dir}/screens-work)
  set_tests_properties(launcher.screens PROPERTIES RESOURCE_LOCK display SKIP_RETURN_CODE 77
                                                   TIMEOUT 120)
endif()
