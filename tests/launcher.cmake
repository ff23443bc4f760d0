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

# Damaged assets in a copy of the asset folder, started with the save of a played level: a
# level, prefab, material, model, sprite or clip a level is built from refuses the level (exit
# 1, the line names the file and what is wrong with it); an image or the font only the window
# reads leaves the picture out, or the window unopened; the save and its backup are left byte
# for byte. One row each: name, file, damage, what runs, exit status, the line on stderr.
function(mf_asset_damage name file fault mode status pattern)
  add_test(NAME launcher.asset_damage.${name}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/asset_damage.sh ${launcher}
                   ${launcher_dir}/asset_damage_${name} ${MF_ASSETS_DIR} ${file} ${fault} ${mode}
                   ${status} ${pattern})
  set_tests_properties(launcher.asset_damage.${name} PROPERTIES TIMEOUT 150)
  if(mode STREQUAL "window")
    set_tests_properties(launcher.asset_damage.${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()
set(level4 "^marrowfen: cannot open scene .Level4.: ")
set(rock "materials/Props/Track/Rock[.]json")
set(wall "meshes/Props/Track/ClimbWall[.]gltf")
set(body "meshes/Racer/Body[.]gltf")
set(font "^marrowfen: cannot start the renderer on .*: font fonts/NotoSansCJKsc-Subset[.]otf: ")
mf_asset_damage(intact_game - intact game 0 -)
mf_asset_damage(level_truncated scenes/Level4.json truncated game 1
                "${level4}.*/scenes/Level4[.]json: line [0-9]+, column [0-9]+: ")
mf_asset_damage(level_garbage scenes/Level4.json garbage game 1
                "${level4}.*/scenes/Level4[.]json: line 1, column 1: expected a value")
mf_asset_damage(level_empty scenes/Level4.json empty game 1
                "${level4}.*/scenes/Level4[.]json: .*found the end of the data")
mf_asset_damage(level_wrong_type scenes/Level4.json wrong_type game 1
                "${level4}.*/scenes/Level4[.]json: expected an object with a .nodes. list, found a list")
mf_asset_damage(level_wrong_field scenes/Level4.json wrong_field game 1
                "${level4}.*/scenes/Level4[.]json: field .nodes.: expected a list of nodes")
mf_asset_damage(level_missing scenes/Level4.json missing game 1
                "${level4}.*/scenes/Level4[.]json: no such file$")
mf_asset_damage(level_too_deep scenes/Level4.json too_deep game 1
                "${level4}.*/scenes/Level4[.]json: line 1, column [0-9]+: data nested deeper than 512 levels")
mf_asset_damage(startup_garbage scenes/Startup.json garbage game 1
                "^marrowfen: cannot open scene .Startup.: .*/scenes/Startup[.]json: line 1, column 1: ")
mf_asset_damage(prefab_truncated prefabs/Track/Climb.json truncated game 1
                "${level4}.*/prefabs/Track/Climb[.]json: line [0-9]+, column [0-9]+: ")
mf_asset_damage(prefab_wrong_type prefabs/Track/Climb.json wrong_type game 1
                "${level4}.*/prefabs/Track/Climb[.]json: expected one root node [(]an object[)], found a list")
mf_asset_damage(prefab_missing prefabs/Track/Climb.json missing game 1
                "${level4}.*: no prefab .Track/Climb. [(].*/prefabs/Track/Climb[.]json does not exist[)]")
mf_asset_damage(material_garbage materials/Props/Track/Rock.json garbage game 1
                "${level4}.*no material .Materials/Props/Track/Rock.: ${rock}: not valid JSON")
mf_asset_damage(material_empty materials/Props/Track/Rock.json empty game 1
                "${level4}.*no material .Materials/Props/Track/Rock.: ${rock}: empty file")
mf_asset_damage(material_wrong_type materials/Props/Track/Rock.json wrong_type game 1
                "${level4}.*: ${rock}: a material is an object, found a list")
mf_asset_damage(material_too_deep materials/Props/Track/Rock.json too_deep game 1
                "${level4}.*: ${rock}: not valid JSON, line 1, column [0-9]+: data nested deeper than 512 levels")
mf_asset_damage(model_too_deep meshes/Props/Track/ClimbWall.gltf too_deep game 1
                "${level4}.*: ${wall}: not a glTF model that loads: ")
mf_asset_damage(material_missing materials/Props/Track/Rock.json missing game 1
                "${level4}.*no material .Materials/Props/Track/Rock.: no file ${rock}")
mf_asset_damage(model_truncated meshes/Props/Track/ClimbWall.gltf truncated game 1
                "${level4}.*no mesh .Props/Track/ClimbWall.: ${wall}: not a glTF model that loads: ")
mf_asset_damage(model_garbage meshes/Props/Track/ClimbWall.gltf garbage game 1
                "${level4}.*: ${wall}: not a glTF model that loads: parse error")
mf_asset_damage(model_empty meshes/Props/Track/ClimbWall.gltf empty game 1
                "${level4}.*: ${wall}: not a glTF model that loads: File is empty")
mf_asset_damage(model_wrong_type meshes/Props/Track/ClimbWall.gltf wrong_type game 1
                "${level4}.*: ${wall}: not a glTF model that loads: Root element is not a JSON object")
mf_asset_damage(model_bad_buffers meshes/Props/Track/ClimbWall.gltf bad_buffers game 1
                "${level4}.*: ${wall}: not a glTF model that loads: File size mismatch : embedded buffer 0, ")
mf_asset_damage(model_buffer_file_missing meshes/Props/Track/ClimbWall.gltf buffer_file game 1
                "${level4}.*: ${wall}: not a glTF model that loads: File not found : nowhere[.]bin")
mf_asset_damage(model_huge_count meshes/Props/Track/ClimbWall.gltf huge_count game 1
                "${level4}.*: ${wall}: a primitive has no readable POSITION")
mf_asset_damage(model_missing meshes/Props/Track/ClimbWall.gltf missing game 1
                "${level4}.*no mesh .Props/Track/ClimbWall.: no file meshes/Props/Track/ClimbWall[.]json or [.]gltf or [.]glb")
mf_asset_damage(skinned_model_bad_buffers meshes/Racer/Body.gltf bad_buffers game 1
                "${level4}.*no mesh .Racer/Body.: ${body}: not a glTF model that loads: ")
mf_asset_damage(sprite_png_bad_header sprites/UI/Car.png bad_header game 1
                "${level4}.*no sprite .UI/Car.: sprites/UI/Car[.]png: not a readable PNG file")
mf_asset_damage(sprite_png_empty sprites/UI/Car.png empty game 1
                "${level4}.*no sprite .UI/Car.: sprites/UI/Car[.]png: not a readable PNG file")
mf_asset_damage(sprite_json_wrong_type sprites/UI/HintTap.json wrong_type game 1
                "${level4}.*no sprite .UI/HintTap.: sprites/UI/HintTap[.]json: a sprite is an object, found a list")
mf_asset_damage(sprite_image_missing sprites/UI/HintTap.png missing game 1
                "${level4}.*: sprites/UI/HintTap[.]json: texture .sprites/UI/HintTap[.]png. is missing")
mf_asset_damage(clip_garbage animations/Racer/Run.json garbage game 1
                "${level4}.*no animation clip .Racer/Run.: animations/Racer/Run[.]json: not valid JSON")
mf_asset_damage(ad_settings_garbage settings/ads.json garbage game 0
                "^marrowfen: ad settings: settings/ads[.]json: not a JSON object$")
if(TARGET mf_sdl)
  mf_asset_damage(intact_window - intact window 0 -)
  mf_asset_damage(image_truncated sprites/UI/BarFill.png truncated window 0
                  "^marrowfen: texture sprites/UI/BarFill[.]png: cannot decode image: ")
  mf_asset_damage(image_bad_header sprites/UI/BarFill.png bad_header window 1
                  "${level4}.*: sprites/UI/BarFill[.]json: texture .sprites/UI/BarFill[.]png. is missing or not a PNG")
  mf_asset_damage(font_not_a_font fonts/NotoSansCJKsc-Subset.otf not_a_font window 1
                  "${font}the font file is cut short or damaged$")
  mf_asset_damage(font_garbage fonts/NotoSansCJKsc-Subset.otf garbage window 1 "${font}not a font file$")
  mf_asset_damage(font_truncated fonts/NotoSansCJKsc-Subset.otf truncated window 1
                  "${font}the font file is cut short or damaged$")
  mf_asset_damage(font_empty fonts/NotoSansCJKsc-Subset.otf empty window 1 "${font}not a font file$")
  mf_asset_damage(font_missing fonts/NotoSansCJKsc-Subset.otf missing window 1
                  "${font}No such file or directory$")
endif()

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

# A new player's level 1 recorded (--record) headless, in a window by an input script and in a
# window by the X server's mouse and keys, then replayed headless (--input) on a fresh copy of
# the starting folder: the same save, events, frames and scene, and the same recording again.
add_test(NAME launcher.record_replay.headless
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/record_replay.sh ${launcher} ${launcher_dir}
                 headless)
if(TARGET mf_sdl)
  foreach(mode window xtest)
    add_test(NAME launcher.record_replay.${mode}
             COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/record_replay.sh ${launcher}
                     ${launcher_dir} ${mode})
    set_tests_properties(launcher.record_replay.${mode} PROPERTIES RESOURCE_LOCK display
                         SKIP_RETURN_CODE 77 TIMEOUT 240)
  endforeach()
endif()

# A damaged recording is refused with one line naming its line, nothing lost; one that lacks
# only its end line (a crash, a run killed while it recorded) replays the frames it holds.
foreach(case cut garbage lost_frame bad_point end_count after_end no_end killed same_file)
  add_test(NAME launcher.record_damaged.${case}
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/launcher/record_damaged.sh ${launcher}
                   ${launcher_dir} ${case})
endforeach()
